#pragma once

#include "carvanta/Recognize.h"

#include <string>

// The record as a JSON object: the flag and, when the record was filled,
// for each image its status code, identifier, weight and the skin, fat and
// meat points. A failed analysis writes nothing but the flag, so then the
// object holds the flag alone.
std::string recordJson(const RecognizeResult& record);
