/*
 * Converts UTF-8 text to UTF-16 through QString and views the result as unsigned short without
 * copying.
 */
#include "support/Utf16Path.h"

#include <QString>

std::u16string Utf16Path::utf16(const std::string& path)
{
    return QString::fromStdString(path).toStdU16String();
}

const unsigned short* Utf16Path::codeUnits(const std::u16string& text)
{
    return reinterpret_cast<const unsigned short*>(text.c_str());
}
