/*
 * Checks three filters that rewrite an image in place: a change of depth, the choice of one
 * channel and a constant fill. Results are compared with references built here, either element by
 * element or with cv::split, and with rows worked out by hand. Input that cannot be processed must
 * give an exact status message, which starts with the name the filter reports under. The last test
 * checks that creating and deleting the filters leaves the class counters balanced.
 */
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Filters/ConvertTo.h"
#include "lumivex/Filters/SelectChannel.h"
#include "lumivex/Filters/SetBackgroundColor.h"
#include "samples/CounterSnapshot.h"
#include "support/ElementAccess.h"
#include "support/InPlace.h"
#include "support/NamedByTitle.h"
#include "support/PixelCompare.h"
#include "support/RandomImage.h"
#include "support/RefusedInput.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using ElementAccess::rowOf;
using InPlace::filtered;
using PixelCompare::samePixels;

namespace
{
// Prefix of the messages expected from SelectChannel; the tests of the other two filters expect a
// name such as 9ConvertTo, the type's name preceded by its length.
const QString defaultName = "UNDEFINED location(use macro UNIT_CONSTRUCT_STRING)";

// Reference for ConvertTo. A row is handled as cols * channels separate elements, 9 for three
// columns of three channels, so the loop needs no case for the number of channels.
cv::Mat naiveConversion(const cv::Mat& src, int depth)
{
    cv::Mat dst(src.size(), CV_MAKETYPE(depth, src.channels()));
    const int elements = src.cols * src.channels();
    for (int r = 0; r < src.rows; ++r) {
        for (int i = 0; i < elements; ++i) {
            ElementAccess::write(dst, r, i, ElementAccess::saturate(depth, ElementAccess::read(src, r, i)));
        }
    }
    return dst;
}

// Reference for SelectChannel. The index is not checked, so it must be below image.channels(). The
// returned plane outlives the vector because cv::Mat counts references to its pixels.
cv::Mat channelOf(const cv::Mat& image, int channel)
{
    std::vector<cv::Mat> planes;
    cv::split(image, planes);
    return planes[channel];
}
}

struct ConversionExample
{
    const char* title;
    int targetType;
    cv::Mat input;
    cv::Mat expected;

    // GoogleTest finds this by its name and prints the title instead of the bytes of the struct.
    friend void PrintTo(const ConversionExample& c, std::ostream* os) { *os << c.title; }
};

class ConvertToExamples : public testing::TestWithParam<ConversionExample>
{
};

TEST_P(ConvertToExamples, ConvertTheDepthAndKeepTheChannels)
{
    const ConversionExample c = GetParam();
    ConvertTo filter(c.targetType);
    // The streamed part runs only when the check fails, so the second filtering costs nothing
    // otherwise.
    EXPECT_TRUE(samePixels(filtered(filter, c.input), c.expected)) << filtered(filter, c.input);
}

// In FloatsToBytes -3.7 is cut to 0, 300 to 255, and 2.5 goes to its even neighbour 2.
// ChannelBitsIgnored asks for CV_8UC3 but the result keeps the one channel of its input. A target
// of -1 leaves the depth as it was.
INSTANTIATE_TEST_SUITE_P(
    Conversion, ConvertToExamples,
    testing::Values(ConversionExample{"BytesToFloats", CV_32F, cv::Mat(2, 3, CV_8UC3, cv::Scalar(1, 128, 255)),
                                      cv::Mat(2, 3, CV_32FC3, cv::Scalar(1, 128, 255))},
                    ConversionExample{"FloatsToBytes", CV_8U, rowOf(CV_32FC1, {-3.7, 12.4, 300, 2.5}),
                                      rowOf(CV_8UC1, {0, 12, 255, 2})},
                    ConversionExample{"ChannelBitsIgnored", CV_8UC3, rowOf(CV_16UC1, {7, 300}), rowOf(CV_8UC1, {7, 255})},
                    ConversionExample{"NegativeKeepsTheType", -1, rowOf(CV_16SC1, {-7, 300}), rowOf(CV_16SC1, {-7, 300})}),
    NamedByTitle());

TEST(ConvertTo, RoundsAndSaturatesBetweenEveryPairOfDepths)
{
    cv::RNG rng(31);
    const int depths[] = {CV_8U, CV_8S, CV_16U, CV_16S, CV_32S, CV_32F, CV_64F};
    for (int from : depths) {
        for (int to : depths) {
            // The upper end of cv::RNG::uniform is excluded: sides run from 1 to 9, channels from
            // 1 to 4. The value range passes both ends of the 16-bit depths, so a wide source can
            // hold values that a narrower target has to clip.
            const int rows = rng.uniform(1, 10);
            const int cols = rng.uniform(1, 10);
            const cv::Mat input =
                RandomImage::uniform(rng, rows, cols, CV_MAKETYPE(from, rng.uniform(1, 5)), -70000, 70000);
            ConvertTo filter(to);
            ASSERT_TRUE(samePixels(filtered(filter, input), naiveConversion(input, to)))
                << ElementAccess::depthName(from) << " to " << ElementAccess::depthName(to);
        }
    }
}

TEST(ConvertTo, RefusesAMissingImage)
{
    ConvertTo filter(CV_32F);
    EXPECT_TRUE(InPlace::refuses(filter, {"null", true, cv::Mat(), "input is NULL"}, "9ConvertTo"));
}

TEST(SelectChannel, KeepsOneChannelOfTheImage)
{
    cv::RNG rng(32);
    const cv::Mat colour = RandomImage::uniform(rng, 4, 5, CV_16UC3, 0, 60000);
    for (int channel = 0; channel < 3; ++channel) {
        // The loop counter is an int, while the filter takes its channel as one byte.
        SelectChannel filter(static_cast<unsigned char>(channel));
        EXPECT_TRUE(samePixels(filtered(filter, colour), channelOf(colour, channel))) << channel;
    }
    const cv::Mat grey = (cv::Mat_<uchar>(2, 2) << 1, 2, 3, 4);
    SelectChannel first(0);
    EXPECT_TRUE(samePixels(filtered(first, grey), grey));
    const cv::Mat six = RandomImage::uniform(rng, 3, 3, CV_8UC(6));
    SelectChannel sixth(5);
    EXPECT_TRUE(samePixels(filtered(sixth, six), channelOf(six, 5)));
}

// A channel the image does not have would fail OpenCV's bounds-checked
// access: it is refused instead.
TEST(SelectChannel, RefusesAChannelTheImageDoesNotHave)
{
    // 3 is the first index past a three-channel image and 255 the largest a byte holds. For 255
    // the message must say 256 channels, so the sum may not wrap to 0 in a byte.
    for (int channel : {3, 255}) {
        SelectChannel filter(static_cast<unsigned char>(channel));
        const std::string message = "input has wrong number of image channels(input has 3 channels instedOf at least " +
                                    std::to_string(channel + 1) + " channels)";
        // The row keeps only a pointer into the message, which therefore has to live as long as
        // the row.
        const RefusedInput row{"channel", false, cv::Mat(2, 2, CV_8UC3, cv::Scalar(1, 2, 3)), message.c_str()};
        EXPECT_TRUE(InPlace::refuses(filter, row, defaultName)) << channel;
    }
}

TEST(SelectChannel, RefusesMissingImagesAndWorksWhateverItsStatus)
{
    SelectChannel filter(1);
    filter.calculate(nullptr);
    EXPECT_EQ(filter.getStatusMessage(), defaultName + ": input is NULL");
    ImgOpenCV empty;
    filter.calculate(&empty);
    // The image is now empty rather than null, yet the first message stays: a later refusal does
    // not replace it.
    EXPECT_EQ(filter.getStatusMessage(), defaultName + ": input is NULL");
    EXPECT_TRUE(empty.getData()->empty());

    const cv::Mat colour(2, 2, CV_8UC3, cv::Scalar(1, 2, 3));
    ImgOpenCV image(colour);
    filter.calculate(&image);
    // An error kept from earlier calls does not stop the filter from processing a good image.
    EXPECT_TRUE(samePixels(*image.getData(), channelOf(colour, 1)));
    // Only after the reset can the empty image report its own reason.
    filter.reset();
    filter.calculate(&empty);
    EXPECT_EQ(filter.getStatusMessage(), defaultName + ": input has zero cols");
}

TEST(SetBackgroundColor, FillsEveryElementAndKeepsSizeAndType)
{
    // One filter serves images of three types in turn, so its value has to be fitted to each
    // image: 255 stays 255 in 16 bits but becomes 127 in signed bytes.
    SetBackgroundColor white(255);
    EXPECT_TRUE(samePixels(filtered(white, cv::Mat(600, 800, CV_8UC3, cv::Scalar(1, 2, 3))),
                           cv::Mat(600, 800, CV_8UC3, cv::Scalar::all(255))));
    EXPECT_TRUE(samePixels(filtered(white, cv::Mat(3, 4, CV_16UC1, cv::Scalar(60000))),
                           cv::Mat(3, 4, CV_16UC1, cv::Scalar(255))));
    // Converted to the image's depth.
    EXPECT_TRUE(samePixels(filtered(white, cv::Mat(2, 2, CV_8SC2, cv::Scalar(-5))),
                           cv::Mat(2, 2, CV_8SC2, cv::Scalar::all(127))));
    // Also beyond the four channels of OpenCV's scalar fill.
    cv::Mat six(3, 3, CV_32FC(6), cv::Scalar(0));
    SetBackgroundColor grey(90);
    const cv::Mat filled = filtered(grey, six);
    // Checked first, because the reshape below would hide a wrong number of channels.
    ASSERT_EQ(filled.type(), CV_32FC(6));
    // 3 x 3 pixels of six channels become 3 rows of 18 single values, which a one-channel image
    // can be compared with.
    EXPECT_TRUE(samePixels(filled.reshape(1), cv::Mat(3, 18, CV_32FC1, cv::Scalar(90))));
}

TEST(SetBackgroundColor, RefusesAMissingImage)
{
    for (const RefusedInput& row : {RefusedInput{"null", true, cv::Mat(), "input is NULL"},
                                    RefusedInput{"empty", false, cv::Mat(), "input has zero cols"}}) {
        SetBackgroundColor filter(3);
        EXPECT_TRUE(InPlace::refuses(filter, row, "18SetBackgroundColor")) << row.title;
    }
}

TEST(Conversion, AreCountedUnderTheirClassNames)
{
    // Taken before the filters exist, so that the changes show these three objects alone.
    CounterSnapshot counts;
    std::vector<iUnaryOperation*> filters = {new ConvertTo(CV_8U), new SelectChannel(0), new SetBackgroundColor(0)};
    for (const char* name : {"ConvertTo", "SelectChannel", "SetBackgroundColor"}) {
        EXPECT_EQ(counts.changes().value(name), 1) << name;
    }
    // Deleting through the base pointer has to reach the destructor of the derived class, or the
    // counts would not return to their start.
    for (iUnaryOperation* filter : filters) {
        delete filter;
    }
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}
