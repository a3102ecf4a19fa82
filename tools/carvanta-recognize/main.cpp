// carvanta-recognize: measures a pair of images through the library's
// public C interface and prints the record as JSON. Exit status 0 when the
// record was filled, 1 when the analysis failed, 2 for a usage error.
#include "RecordJson.h"
#include "Utf16Text.h"

#include "carvanta/Recognize.h"

#include <cstring>
#include <iostream>
#include <string>

namespace
{
const int exitFilled = 0;
const int exitFailed = 1;
const int exitUsage = 2;

// The library reads NUL-terminated 16-bit code units; char16_t has that size
// and representation.
const unsigned short* codeUnits(const std::u16string& text)
{
    static_assert(sizeof(char16_t) == sizeof(unsigned short), "16-bit code units");
    return reinterpret_cast<const unsigned short*>(text.c_str());
}
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: carvanta-recognize IMAGE1 IMAGE2\n";
        return exitUsage;
    }
    // The system gives the names as bytes; on this platform they are UTF-8.
    const std::u16string path1 = utf16FromUtf8(argv[1]);
    const std::u16string path2 = utf16FromUtf8(argv[2]);
    RecognizeResult record;
    std::memset(&record, 0, sizeof record);
    Recognize(codeUnits(path1), codeUnits(path2), &record);
    std::cout << recordJson(record);
    return record.flag == 1 ? exitFilled : exitFailed;
}
