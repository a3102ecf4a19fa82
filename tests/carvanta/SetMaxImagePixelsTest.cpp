// The decode limit as a host sets it through the public header: it decides
// which files Recognize reads at all.
#include "carvanta/Recognize.h"

#include "samples/CounterSnapshot.h"
#include "samples/LayeredImageMaker.h"
#include "samples/TempDir.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstring>
#include <string>

namespace
{
// The UTF-16 strings are named locals, so the pointers passed to Recognize stay valid throughout
// the call.
int flagOf(const std::string& path1, const std::string& path2)
{
    const std::u16string utf16Path1 = QString::fromStdString(path1).toStdU16String();
    const std::u16string utf16Path2 = QString::fromStdString(path2).toStdU16String();
    RecognizeResult record;
    // The flag starts at 0, which is neither of the expected values, so a call that didn't write
    // it would be noticed.
    std::memset(&record, 0, sizeof record);
    const CounterSnapshot counts;
    Recognize(reinterpret_cast<const unsigned short*>(utf16Path1.c_str()),
              reinterpret_cast<const unsigned short*>(utf16Path2.c_str()), &record);
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
    return record.flag;
}
}

TEST(SetMaxImagePixels, DecidesWhichImagesRecognizeReadsAndGivesBackThePreviousLimit)
{
    TempDir dir;
    const std::string image = dir.file("good.png");
    LayeredImageMaker().writePng(image);
    // The call returns the limit in force before it. That the next call returns the default again
    // shows that 0 changed nothing.
    const int64_t defaultLimit = SetMaxImagePixels(0);
    // 32 Mi pixels: an 8K photograph (7680 x 4320) fits.
    EXPECT_EQ(defaultLimit, 8192 * 4096);

    EXPECT_EQ(SetMaxImagePixels(800 * 600), defaultLimit);
    EXPECT_EQ(flagOf(image, image), 1);
    // The limit is inclusive: 480,000 pixels pass at 480,000 and fail at 479,999.
    EXPECT_EQ(SetMaxImagePixels(800 * 600 - 1), 800 * 600);
    EXPECT_EQ(flagOf(image, image), -1);
    EXPECT_EQ(SetMaxImagePixels(-1), 800 * 600 - 1);

    // The limit outlasts this test, so the default is put back for the tests that follow.
    SetMaxImagePixels(defaultLimit);
    EXPECT_EQ(flagOf(image, image), 1);
}
