#include "Utf16Text.h"

namespace
{
const char32_t replacement = 0xFFFD;

// A multi-byte form: the lead byte's marker bits, the sequence's length and
// the lowest code point it may encode (shorter encodings are ill-formed).
struct Form
{
    unsigned char mask;
    unsigned char pattern;
    std::size_t length;
    char32_t lowest;
};

const Form forms[] = {{0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}};

const Form* formOf(unsigned char lead)
{
    for (const Form& form : forms) {
        if ((lead & form.mask) == form.pattern) {
            return &form;
        }
    }
    return nullptr;
}

bool isScalarValue(char32_t point)
{
    return point <= 0x10FFFF && (point < 0xD800 || point > 0xDFFF);
}

// The code point of the sequence at text[at], or the replacement character
// for an ill-formed one; `length` is set to the bytes it takes (at least 1).
char32_t decodeAt(const std::string& text, std::size_t at, std::size_t& length)
{
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    length = 1;
    if (lead < 0x80) {
        return lead;
    }
    const Form* form = formOf(lead);
    if (form == nullptr || at + form->length > text.size()) {
        return replacement;
    }
    char32_t point = lead & static_cast<unsigned char>(~form->mask);
    for (std::size_t i = 1; i < form->length; ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[at + i]);
        if ((byte & 0xC0) != 0x80) {
            return replacement;
        }
        point = (point << 6) | (byte & 0x3F);
    }
    if (point < form->lowest || !isScalarValue(point)) {
        return replacement;
    }
    length = form->length;
    return point;
}
}

std::u16string utf16FromUtf8(const std::string& text)
{
    std::u16string units;
    units.reserve(text.size());
    std::size_t length = 0;
    for (std::size_t at = 0; at < text.size(); at += length) {
        const char32_t point = decodeAt(text, at, length);
        if (point < 0x10000) {
            units.push_back(static_cast<char16_t>(point));
        } else {
            units.push_back(static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF)));
        }
    }
    return units;
}
