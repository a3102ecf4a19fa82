// libFuzzer target: StrReplace on three texts split from the fuzzer's bytes
// at their first two NUL bytes, a missing one passed as NULL. The result is
// always a NUL-terminated UTF-8 text; for texts that are UTF-8 already and a
// text to replace that is not empty, it is the text with every occurrence
// of that text replaced from left to right, without overlaps.
#include "FuzzRule.h"

#include "carvanta/Recognize.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
const char* const target = "StrReplaceFuzzer";

bool isUtf8(const std::string& text)
{
    const QByteArray bytes = QByteArray::fromStdString(text);
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

std::string replacedPlainly(std::string text, const std::string& before, const std::string& after)
{
    for (std::size_t at = text.find(before); at != std::string::npos; at = text.find(before, at + after.size())) {
        text.replace(at, before.size(), after);
    }
    return text;
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Up to two texts ended by NUL bytes, then the rest up to its first NUL.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    parts.reserve(3); // the pointers below stay valid as parts grows to 3
    std::size_t start = 0;
    for (std::size_t end = bytes.find('\0'); parts.size() < 2 && end != std::string::npos;
         end = bytes.find('\0', start)) {
        parts.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    parts.push_back(bytes.substr(start, bytes.find('\0', start) - start));
    const char* texts[3] = {nullptr, nullptr, nullptr};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        texts[i] = parts[i].c_str();
    }
    parts.resize(3);
    const char* result = StrReplace(texts[0], texts[1], texts[2]);
    FuzzRule::check(result != nullptr, target, "NULL result");
    const std::string replaced(result);
    FuzzRule::check(isUtf8(replaced), target, "the result is not UTF-8");
    if (!parts[1].empty() && isUtf8(parts[0]) && isUtf8(parts[1]) && isUtf8(parts[2])) {
        FuzzRule::check(replaced == replacedPlainly(parts[0], parts[1], parts[2]), target,
                        "the result is not the plain replacement");
    }
    return 0;
}
