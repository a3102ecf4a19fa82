/*
 * Tests a unit that maps 8-bit images through a caller's function. RecordingFunc stands for that
 * function and notes each value it is asked for, which lets the tests see that it is asked 256
 * times whatever the image holds, and not at all when a call is refused. mappedNaively supplies
 * the expected pixels. The refusal cases share one test that also follows the unit afterwards: it
 * stays refused until reset, and the image it returned earlier keeps its pixels.
 */
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Operations/LookupTable.h"
#include "samples/CounterSnapshot.h"
#include "support/PixelCompare.h"
#include "support/RandomImage.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace
{
// A host's function: answers through a callable and records what it was asked.
class RecordingFunc : public Func<unsigned char, unsigned char>
{
public:
    explicit RecordingFunc(std::function<unsigned char(unsigned char)> answer) : answer(answer) {}

    unsigned char apply(unsigned char value) override
    {
        asked.push_back(value);
        return answer(value);
    }

    // The values in the order they were asked. Held as int, they print as numbers in a failure
    // message, not as characters.
    std::vector<int> asked;

private:
    std::function<unsigned char(unsigned char)> answer;
};


// Every element mapped through the function, one by one.
cv::Mat mappedNaively(const cv::Mat& image, const std::function<unsigned char(unsigned char)>& f)
{
    // The clone keeps the caller's pixels out of the loop, which overwrites in place. Rows are
    // fetched one at a time because a matrix may have padding between them, and each holds cols
    // times channels elements.
    cv::Mat expected = image.clone();
    for (int y = 0; y < expected.rows; ++y) {
        unsigned char* row = expected.ptr<unsigned char>(y);
        for (int i = 0; i < expected.cols * expected.channels(); ++i) {
            row[i] = f(row[i]);
        }
    }
    return expected;
}
}

TEST(LookupTable, MapsEveryChannelThroughTheFunctionAskedOncePerValue)
{
    cv::RNG rng(14);
    // The third function below captures this table by reference, so it has to outlive the loops.
    std::vector<unsigned char> table(256);
    for (unsigned char& entry : table) {
        entry = static_cast<unsigned char>(rng.uniform(0, 256));
    }
    const std::vector<std::function<unsigned char(unsigned char)>> functions{
        [](unsigned char v) { return v; },
        [](unsigned char v) { return static_cast<unsigned char>(255 - v); },
        [&table](unsigned char v) { return table[v]; }};
    // Seven channels go beyond the four of the usual image types, so a mapping written out for 1,
    // 3 and 4 channels would fail here.
    for (int type : {CV_8UC1, CV_8UC3, CV_8UC4, CV_8UC(7)}) {
        for (const auto& f : functions) {
            const cv::Mat pixels = RandomImage::ofRandomSize(rng, type, 40);
            ImgOpenCV image(pixels);
            RecordingFunc func(f);
            LookupTable lut;
            ImgOpenCV* mapped = lut.transformData(&image, &func);
            ASSERT_NE(mapped, nullptr);
            EXPECT_TRUE(PixelCompare::samePixels(*mapped->getDataConst(), mappedNaively(pixels, f)))
                << "type " << type;
            EXPECT_TRUE(PixelCompare::samePixels(*image.getDataConst(), pixels));
            // The count depends neither on the image's size nor on its channels: each value from 0
            // to 255 is asked once, in rising order, including values that no pixel has.
            ASSERT_EQ(func.asked.size(), 256u);
            for (int v = 0; v < 256; ++v) {
                EXPECT_EQ(func.asked[v], v);
            }
        }
    }
}

TEST(LookupTable, ReturnsTheSameImageHoldingTheLatestOutput)
{
    RecordingFunc invert([](unsigned char v) { return static_cast<unsigned char>(255 - v); });
    ImgOpenCV first(RandomImage::uniform(4, 5, CV_8UC3, 24));
    ImgOpenCV second(RandomImage::uniform(2, 3, CV_8UC1, 25));
    LookupTable lut;
    iBinaryOperationG<ImgOpenCV, Func<unsigned char, unsigned char>, ImgOpenCV>* asInterface = &lut;
    ImgOpenCV* mapped = asInterface->calculate(&first, &invert);
    ASSERT_NE(mapped, nullptr);
    // The second result replaces the first in the same image object, though size and channel count
    // change from 4 x 5 with three channels to 2 x 3 with one. Whoever still needs the first must
    // copy it before this call.
    EXPECT_EQ(asInterface->calculate(&second, &invert), mapped);
    // For 8-bit pixels the bitwise complement equals 255 - v: 200 becomes 55 either way.
    EXPECT_TRUE(PixelCompare::samePixels(*mapped->getDataConst(), ~*second.getDataConst()));
    EXPECT_TRUE(mapped->getName().empty());
}

namespace
{
struct Refusal
{
    const char* title;
    // A factory and not an image, so that each test gets a fresh one; the result belongs to the
    // caller, which holds it in a unique_ptr, and nullptr stands for a missing image.
    std::function<ImgOpenCV*()> image;
    bool withFunction;
    const char* message;

    friend void PrintTo(const Refusal& r, std::ostream* os) { *os << r.title; }
};

class LookupTableRefusal : public testing::TestWithParam<Refusal>
{
};

ImgOpenCV* made(int type)
{
    return new ImgOpenCV(cv::Mat(3, 3, type, cv::Scalar::all(1)));
}
}

TEST_P(LookupTableRefusal, SetsStatusOneWithoutAskingTheFunction)
{
    RecordingFunc func([](unsigned char v) { return v; });
    std::unique_ptr<ImgOpenCV> image(GetParam().image());
    ImgOpenCV good(RandomImage::uniform(3, 3, CV_8UC1, 26));
    LookupTable lut;
    // A good call comes first, so that there is an earlier result which the refused call could
    // damage.
    ImgOpenCV* earlier = lut.transformData(&good, &func);
    ASSERT_NE(earlier, nullptr);
    // A deep copy is needed: a plain cv::Mat copy would share its pixels with the result and
    // change along with it.
    const cv::Mat earlierPixels = earlier->getDataConst()->clone();
    // Forgets the 256 questions of the good call; whatever is recorded from here on was asked
    // during a refusal.
    func.asked.clear();

    EXPECT_EQ(lut.transformData(image.get(), GetParam().withFunction ? &func : nullptr), nullptr);
    EXPECT_EQ(lut.getStatus(), 1);
    EXPECT_EQ(lut.getStatusMessage(), QString("11LookupTable: ") + GetParam().message);
    EXPECT_TRUE(func.asked.empty());
    EXPECT_TRUE(PixelCompare::samePixels(*earlier->getDataConst(), earlierPixels));

    // Refused until reset, a good call too, still without asking.
    EXPECT_EQ(lut.transformData(&good, &func), nullptr);
    EXPECT_TRUE(func.asked.empty());
    lut.reset();
    // After the reset the unit works again and still returns the image object it had before the
    // refusal.
    EXPECT_EQ(lut.transformData(&good, &func), earlier);
}

// The case with neither image nor function fixes the order of the checks: the image comes first.
// The signed 8-bit case shows that an element size of one byte is not enough. No name generator is
// given, so the titles may contain spaces and commas; they only appear as the printed parameter.
INSTANTIATE_TEST_SUITE_P(
    Messages, LookupTableRefusal,
    testing::Values(
        Refusal{"NULL image", [] { return nullptr; }, true, "input is NULL"},
        Refusal{"empty image", [] { return new ImgOpenCV; }, true, "input has zero cols"},
        Refusal{"NULL function", [] { return made(CV_8UC1); }, false, "Function is null."},
        Refusal{"NULL image and function: the image is told", [] { return nullptr; }, false, "input is NULL"},
        Refusal{"16-bit image", [] { return made(CV_16UC1); }, true,
                "Input image is not CV_8UC{n}, where n is count of chanels."},
        Refusal{"floating-point image", [] { return made(CV_32FC3); }, true,
                "Input image is not CV_8UC{n}, where n is count of chanels."},
        Refusal{"signed 8-bit image", [] { return made(CV_8SC1); }, true,
                "Input image is not CV_8UC{n}, where n is count of chanels."}));

TEST(LookupTable, IsCountedWithItsResultImage)
{
    CounterSnapshot snapshot;
    LookupTable* lut = new LookupTable;
    EXPECT_EQ(snapshot.changes().value("LookupTable"), 1);
    // The result image is counted as soon as the unit is constructed, before any call, and must go
    // when the unit is deleted.
    EXPECT_EQ(snapshot.changes().value("ImgOpenCV"), 1);
    delete lut;
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}
