/*
 * Defines the virtual destructor, which lets derived objects be deleted through this type.
 */
#include "carvanta/CoreModels/SetupData.h"

SetupData::~SetupData() = default;
