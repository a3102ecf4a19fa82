// libFuzzer target: arbitrary bytes as the file of image 2 beside a good
// image 1. Whatever the bytes, the record must hold a defined flag; a failed
// analysis writes nothing else; a filled record has defined status codes
// and image 1's fields as image 1 alone decides them; and every
// InstanceCounter count is back after the call. A broken rule aborts, so
// libFuzzer keeps the input.
#include "FuzzRule.h"

#include "carvanta/Recognize.h"
#include "samples/CounterSnapshot.h"
#include "samples/LayeredImageMaker.h"
#include "samples/TempDir.h"

#include <QString>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

namespace
{
const unsigned char hostByte = 0x5A;

struct Files
{
    TempDir dir;
    std::string image1 = dir.file("image1.png");
    std::string image2 = dir.file("image2.png");
    std::u16string utf16Image1 = QString::fromStdString(image1).toStdU16String();
    std::u16string utf16Image2 = QString::fromStdString(image2).toStdU16String();
    // Image 1's part of the record beside a good image 2.
    RecognizeResult reference{};
};

// Made once, removed with its directory when the process ends.
Files& files()
{
    static Files instance;
    return instance;
}

void violated(const std::string& rule)
{
    FuzzRule::broken("RecognizeFuzzer", rule);
}

bool isStatusCode(std::int32_t code)
{
    return code == 1 || code == -1 || code == -2 || code == 10 || code == 11;
}

RecognizeResult recognize()
{
    RecognizeResult record;
    std::memset(&record, hostByte, sizeof record);
    Recognize(reinterpret_cast<const unsigned short*>(files().utf16Image1.c_str()),
              reinterpret_cast<const unsigned short*>(files().utf16Image2.c_str()), &record);
    return record;
}

bool sameImage1(const RecognizeResult& a, const RecognizeResult& b)
{
    return std::memcmp(a.points[0], b.points[0], sizeof a.points[0]) == 0 && a.id[0] == b.id[0] &&
           a.weight[0] == b.weight[0] && a.statusCode[0] == b.statusCode[0];
}

void checkFailed(const RecognizeResult& record)
{
    RecognizeResult untouched;
    std::memset(&untouched, hostByte, sizeof untouched);
    untouched.flag = -1;
    if (std::memcmp(&record, &untouched, sizeof record) != 0) {
        violated("a failed analysis wrote more than the flag");
    }
}

void checkFilled(const RecognizeResult& record)
{
    if (!isStatusCode(record.statusCode[0]) || !isStatusCode(record.statusCode[1])) {
        violated("a status code is not one of 1, -1, -2, 10, 11");
    }
    if (!sameImage1(record, files().reference)) {
        violated("image 2 changed what the record says of image 1");
    }
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const LayeredImageMaker good;
    good.writePng(files().image1);
    good.writePng(files().image2);
    files().reference = recognize();
    if (files().reference.flag != 1 || files().reference.statusCode[0] != 1) {
        violated("the good image 1 is not accepted");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        std::ofstream image2(files().image2, std::ios::binary | std::ios::trunc);
        image2.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!image2.good()) {
            violated("image 2 could not be written");
        }
    }
    const CounterSnapshot counts;
    const RecognizeResult record = recognize();
    if (!counts.unchanged()) {
        violated("InstanceCounter counts not back: " + counts.describeChanges());
    }
    if (record.flag == -1) {
        checkFailed(record);
    } else if (record.flag == 1) {
        checkFilled(record);
    } else {
        violated("the flag is neither 1 nor -1");
    }
    return 0;
}
