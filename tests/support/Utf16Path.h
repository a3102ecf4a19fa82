#pragma once

#include <string>

// File names in the 16-bit code units that the exported C functions take.
namespace Utf16Path
{
std::u16string utf16(const std::string& path);
// The text's code units, NUL-terminated, for as long as `text` lives.
const unsigned short* codeUnits(const std::u16string& text);
}
