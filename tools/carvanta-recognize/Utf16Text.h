#pragma once

#include <string>

// The UTF-16 code units of a UTF-8 text, as the library's file-name
// parameters take them. A byte that does not begin a well-formed UTF-8
// sequence becomes U+FFFD, as Qt's own decoder makes it.
std::u16string utf16FromUtf8(const std::string& text);
