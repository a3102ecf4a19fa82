/*
 * Tests the frame around a filter: calculate() hands the image to filter(), and the matrix that
 * comes back goes into the image in the way writeBack() names. FrameProbe supplies both methods
 * and lets a test choose the mode, a wider result or an exception. Tests keep an extra cv::Mat
 * header on the image's pixels to tell whether the old buffer was written or replaced. Failures
 * are checked by status, message text and unchanged pixels.
 */
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Filters/InPlaceFilter.h"
#include "samples/CounterSnapshot.h"
#include "support/NamedByTitle.h"
#include "support/PixelCompare.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <functional>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>

// A filter of the frame for its tests: inverts the image, refuses a
// parameter on request, lets OpenCV refuse 64-bit images, and throws what a
// test asks for.
class FrameProbe : public InPlaceFilter
{
    INSTANCE_COUNTED

public:
    explicit FrameProbe(bool rejectParameter = false, WriteBack mode = WriteBack::NewBuffer)
        : InPlaceFilter(UNIT_CONSTRUCT_STRING), mode(mode)
    {
        if (rejectParameter) {
            setStatusMessage(1, "Error from FrameProbe::FrameProbe(bool): parameter rejected");
        }
    }

    using InPlaceFilter::WriteBack;
    // Makes the result 16-bit, which the image's own buffer cannot hold.
    bool widens = false;
    // Empty means no throw. filter() calls it before computing anything, so no result exists yet
    // that could reach the image.
    std::function<void()> raise;

protected:
    cv::Mat filter(ImgOpenCV* input) override
    {
        // CV_Assert puts the text of its expression into the exception, and a test compares that
        // text word for word, so rewording this condition changes the expected message.
        CV_Assert(input->getDataConst()->depth() != CV_64F);
        if (raise) {
            raise();
        }
        cv::Mat result;
        cv::bitwise_not(*input->getDataConst(), result);
        if (widens) {
            result.convertTo(result, CV_16U);
        }
        return result;
    }
    WriteBack writeBack() const override { return mode; }

private:
    WriteBack mode;
};

namespace
{
cv::Mat ramp()
{
    // Holds 0, 20 and so on to 11 * 20 = 220, which still fits a uchar. For example i = 6 lands at
    // row 1, column 2 with 120 and inverts to 135. No byte is its own inverse, so an inverted ramp
    // differs in every pixel.
    cv::Mat m(3, 4, CV_8UC1);
    for (int i = 0; i < 12; ++i) {
        m.at<uchar>(i / 4, i % 4) = static_cast<uchar>(i * 20);
    }
    return m;
}
}

TEST(FilterFrame, WritesTheResultIntoTheSameImageObject)
{
    ImgOpenCV image(ramp());
    image.setName("frame");
    cv::Mat* matrix = image.getData();
    // Copying a cv::Mat copies the header and shares the pixels. It also keeps the old buffer
    // alive, so a new buffer cannot get the same address and spoil the comparison of data
    // pointers.
    const cv::Mat before = *image.getData();
    FrameProbe filter;
    filter.calculate(&image);

    EXPECT_EQ(filter.getStatus(), 0);
    EXPECT_EQ(image.getName(), "frame");
    EXPECT_EQ(image.getData(), matrix);
    cv::Mat expected;
    cv::bitwise_not(ramp(), expected);
    EXPECT_TRUE(PixelCompare::samePixels(*image.getData(), expected));
    // A header taken before the call keeps the old pixels.
    EXPECT_NE(before.data, image.getData()->data);
    EXPECT_TRUE(PixelCompare::samePixels(before, ramp()));
}

TEST(FilterFrame, WritesIntoTheImagesOwnBufferWhenTheFilterAsks)
{
    ImgOpenCV image(ramp());
    const cv::Mat before = *image.getData();
    FrameProbe filter(false, FrameProbe::WriteBack::OwnBuffer);
    filter.calculate(&image);

    EXPECT_EQ(filter.getStatus(), 0);
    EXPECT_EQ(image.getData()->data, before.data);
    cv::Mat expected;
    cv::bitwise_not(ramp(), expected);
    EXPECT_TRUE(PixelCompare::samePixels(*image.getData(), expected));
    EXPECT_TRUE(PixelCompare::samePixels(before, expected));

    // Also a header onto part of a larger picture writes into that picture.
    cv::Mat picture(6, 8, CV_8UC1, cv::Scalar(7));
    // The header assigned next covers columns 2 to 5 and rows 1 to 3 of the picture and shares its
    // pixels. Its top left pixel is the picture's (1, 2), where 7 becomes 255 - 7 = 248; (0, 0)
    // lies outside and keeps its 7.
    ImgOpenCV window(picture);
    *window.getData() = picture(cv::Rect(2, 1, 4, 3));
    filter.calculate(&window);
    EXPECT_EQ(picture.at<uchar>(1, 2), 248);
    EXPECT_EQ(picture.at<uchar>(0, 0), 7);
}

TEST(FilterFrame, AResultOfAnotherTypeGetsANewBufferAlsoInOwnBufferMode)
{
    ImgOpenCV image(ramp());
    const cv::Mat before = *image.getData();
    FrameProbe filter(false, FrameProbe::WriteBack::OwnBuffer);
    filter.widens = true;
    filter.calculate(&image);

    EXPECT_EQ(image.getData()->type(), CV_16UC1);
    EXPECT_NE(image.getData()->data, before.data);
    EXPECT_TRUE(PixelCompare::samePixels(before, ramp()));
}

TEST(FilterFrame, OwnBufferThenNewShowsTheResultToOldHeadersAndDetachesThem)
{
    ImgOpenCV image(ramp());
    cv::Mat before = *image.getData();
    FrameProbe filter(false, FrameProbe::WriteBack::OwnBufferThenNew);
    filter.calculate(&image);

    cv::Mat expected;
    cv::bitwise_not(ramp(), expected);
    EXPECT_TRUE(PixelCompare::samePixels(before, expected));
    EXPECT_TRUE(PixelCompare::samePixels(*image.getData(), expected));
    EXPECT_NE(image.getData()->data, before.data);
    // Writes through the old header; the image keeps its result only because its pixels now lie in
    // another buffer.
    before.setTo(0);
    EXPECT_TRUE(PixelCompare::samePixels(*image.getData(), expected));
}

TEST(FilterFrame, ARefusedInputLeavesTheOwnBufferWhole)
{
    cv::Mat doubles(2, 2, CV_64FC1, cv::Scalar(0.5));
    ImgOpenCV image(doubles);
    const cv::Mat before = *image.getData();
    FrameProbe filter(false, FrameProbe::WriteBack::OwnBuffer);
    filter.calculate(&image);
    EXPECT_EQ(filter.getStatus(), 1);
    EXPECT_EQ(image.getData()->data, before.data);
    EXPECT_TRUE(PixelCompare::samePixels(before, doubles));
}

TEST(FilterFrame, NullAndEmptyImagesFailWithTheValidatorsText)
{
    FrameProbe filter;
    filter.calculate(nullptr);
    EXPECT_EQ(filter.getStatus(), 1);
    // The 10 is the length of the name FrameProbe, so renaming the class changes both the number
    // and the name in the expected texts.
    EXPECT_EQ(filter.getStatusMessage(), "10FrameProbe: input is NULL");

    // A second filter is needed: the first has already failed and would keep its message about
    // NULL.
    FrameProbe other;
    ImgOpenCV empty;
    other.calculate(&empty);
    EXPECT_EQ(other.getStatusMessage(), "10FrameProbe: input has zero cols");
    EXPECT_TRUE(empty.getData()->empty());
}

TEST(FilterFrame, AFailedUnitDoesNothingUntilReset)
{
    FrameProbe filter;
    filter.calculate(nullptr);
    ImgOpenCV image(ramp());
    filter.calculate(&image);
    EXPECT_TRUE(PixelCompare::samePixels(*image.getData(), ramp()));
    EXPECT_EQ(filter.getStatusMessage(), "10FrameProbe: input is NULL");

    filter.reset();
    filter.calculate(&image);
    EXPECT_EQ(filter.getStatus(), 0);
    EXPECT_FALSE(PixelCompare::samePixels(*image.getData(), ramp()));
}

TEST(FilterFrame, RejectedParameterLeavesEveryImageUnchanged)
{
    FrameProbe filter(true);
    EXPECT_EQ(filter.getUnit()->getStatus(), 1);
    ImgOpenCV image(ramp());
    filter.calculate(&image);
    filter.calculate(&image);
    EXPECT_TRUE(PixelCompare::samePixels(*image.getData(), ramp()));
    EXPECT_EQ(filter.getStatusMessage(), "10FrameProbe: Error from FrameProbe::FrameProbe(bool): parameter rejected");
}

TEST(FilterFrame, InputThatOpenCVRefusesFailsInsteadOfThrowing)
{
    cv::Mat doubles(2, 2, CV_64FC1, cv::Scalar(0.5));
    ImgOpenCV image(doubles);
    FrameProbe filter;
    EXPECT_NO_THROW(filter.calculate(&image));
    EXPECT_EQ(filter.getStatus(), 1);
    // Type 6 is CV_64FC1, depth 6 with one channel. The type=0 in the cases further down is
    // CV_8UC1, the type of ramp().
    EXPECT_EQ(filter.getStatusMessage(),
              "10FrameProbe: input was refused by the filter (input has type=6): Assertion failed: "
              "input->getDataConst()->depth() != CV_64F");
    EXPECT_TRUE(PixelCompare::samePixels(*image.getData(), doubles));
}

namespace
{
struct ThrowCase
{
    const char* title;
    std::function<void()> raise;
    const char* message;

    // GoogleTest finds this by argument-dependent lookup and prints the title in place of the
    // object's raw bytes.
    friend void PrintTo(const ThrowCase& c, std::ostream* os) { *os << c.title; }
};

class WhatTheCallThrows : public testing::TestWithParam<ThrowCase>
{
};

[[noreturn]] void raiseOpenCV(int code, const char* text)
{
    // The function, file and line given here appear in none of the expected messages, so those
    // rest on the code and the text, not on the whole of what().
    throw cv::Exception(code, text, "probe", "probe.cpp", 1);
}
}

// Regression: every refusal read "wrong type of image data", also where the
// type was fine or memory ran out, and std::bad_alloc and other standard
// exceptions left the unit.
TEST_P(WhatTheCallThrows, IsStatusOneSayingWhatHappened)
{
    ImgOpenCV image(ramp());
    FrameProbe filter;
    filter.raise = GetParam().raise;
    EXPECT_NO_THROW(filter.calculate(&image));
    EXPECT_EQ(filter.getStatus(), 1);
    EXPECT_EQ(filter.getStatusMessage().toStdString(), std::string("10FrameProbe: ") + GetParam().message);
    EXPECT_TRUE(PixelCompare::samePixels(*image.getData(), ramp()));
}

// In the OpenCV refusals the error code's own text comes first and the exception's text follows
// after a colon; with an empty text the colon goes too. Both ways of running out of memory give
// one message, whose 4 x 3 is the columns by the rows of ramp().
INSTANTIATE_TEST_SUITE_P(
    Guard, WhatTheCallThrows,
    testing::Values(
        ThrowCase{"OpenCVsRefusalWithItsReason", [] { raiseOpenCV(cv::Error::StsBadArg, "Unknown border type"); },
                  "input was refused by the filter (input has type=0): Bad argument: Unknown border type"},
        ThrowCase{"OpenCVsReasonOnOneLine",
                  [] {
                      // The line breaks, the > marks and the indentation collapse to single
                      // spaces, so the status stays on one line. The depth 1 is only text here;
                      // the image still has type 0.
                      raiseOpenCV(cv::Error::StsUnsupportedFormat,
                                  "> Unsupported depth:\n>     'depth' is 1 (CV_8S)\n> must be\n>     'CV_8U'\n");
                  },
                  "input was refused by the filter (input has type=0): Unsupported format or combination of "
                  "formats: Unsupported depth: 'depth' is 1 (CV_8S) must be 'CV_8U'"},
        ThrowCase{"OpenCVWithoutAText", [] { raiseOpenCV(cv::Error::StsOutOfRange, ""); },
                  "input was refused by the filter (input has type=0): One of the arguments' values is out of range"},
        ThrowCase{"OpenCVOutOfMemory",
                  [] { raiseOpenCV(cv::Error::StsNoMem, "Failed to allocate 64000000 bytes"); },
                  "memory ran out in the filter on input (4 x 3, type=0)"},
        ThrowCase{"BadAlloc", [] { throw std::bad_alloc(); }, "memory ran out in the filter on input (4 x 3, type=0)"},
        ThrowCase{"AnotherStandardException", [] { throw std::length_error("vector::reserve"); },
                  "input was refused by the filter (input has type=0): vector::reserve"}),
    NamedByTitle());

TEST(FilterFrame, IsReachedAndDeletedThroughItsInterface)
{
    CounterSnapshot counts;
    iUnaryOperation* operation = new FrameProbe;
    EXPECT_EQ(counts.changes().value("FrameProbe"), 1);
    Unit* unit = operation->getUnit();
    // Base subobjects may lie at different addresses, so the cast goes down to FrameProbe and up
    // again to find the Unit to compare.
    EXPECT_EQ(unit, static_cast<Unit*>(static_cast<FrameProbe*>(operation)));
    ImgOpenCV image(ramp());
    operation->calculate(&image);
    EXPECT_EQ(unit->getStatus(), 0);
    delete operation;

    Unit* asUnit = new FrameProbe;
    // Deleting through Unit, like deleting through iUnaryOperation above, needs a virtual
    // destructor in that base; the counts must then be back where they started.
    delete asUnit;
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}
