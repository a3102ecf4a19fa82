/*
 * Checks two colour normalisations that rewrite an 8-bit BGR image in place, one dividing by the
 * blue channel and one by the pixel's lightness. Small host classes supply the image-level call,
 * and floating-point reference functions restate each formula so that random images can be
 * compared pixel by pixel. One parameter table runs the same tests over both classes, covering
 * results, refusals and instance counting. A second table holds literal input and output pixels,
 * which do not depend on the reference functions.
 */
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Filters/ShadowRemoveBlueNormalization.h"
#include "lumivex/Filters/ShadowRemoveLuminiscenceNormalization.h"
#include "samples/CounterSnapshot.h"
#include "support/NamedByTitle.h"
#include "support/PixelCompare.h"
#include "support/RandomImage.h"
#include "support/RefusedInput.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

using PixelCompare::samePixels;

namespace
{
// The classes leave the image interface to their hosts; this is the host's
// own part.
template <class Normalisation>
class Host : public Normalisation
{
public:
    // Passes the image's own matrix on, so the result lands in the caller's image. The qualified
    // name is needed because this override hides the base's matrix overload inside the class.
    void calculate(ImgOpenCV* image) override { Normalisation::calculate(image->getData()); }
};

using BlueHost = Host<ShadowRemoveBlueNormalization>;
using LightnessHost = Host<ShadowRemoveLuminiscenceNormalization>;

// The normalisations in fractions of 255, as they are defined; a hair is
// added before truncating so that a value that is whole in exact arithmetic
// is not lost to the rounding of the fractions. Quotients above 255 are
// capped and a zero divisor gives 0.
double truncated(double value)
{
    // Rounds down, never to nearest: 100 / 200 * 255 = 127.5 gives 127, and 200 / 100 * 255 = 510
    // is capped to 255.
    return std::min(255.0, std::floor(value + 1e-9));
}

// Channel 0 becomes the mean of the three, the other two their ratio to blue. For (200, 100, 50):
// 350 / 3 = 116.67 gives 116, 127.5 gives 127 and 63.75 gives 63.
cv::Vec3b blueReference(cv::Vec3b pixel)
{
    const double b = pixel[0] / 255.0;
    const double g = pixel[1] / 255.0;
    const double r = pixel[2] / 255.0;
    const auto relative = [&](double share) { return b == 0 ? 0.0 : truncated(share / b * 255); };
    return cv::Vec3b(static_cast<uchar>(truncated((b + g + r) / 3 * 255)), static_cast<uchar>(relative(g)),
                     static_cast<uchar>(relative(r)));
}

// Lightness is half the sum of the largest and smallest channel as a fraction, while the channel
// itself stays in 0 to 255, so each result equals 153 * channel / (largest + smallest). For (100,
// 50, 25) that is 122.4, 61.2 and 30.6, truncated to 122, 61 and 30. The result cannot exceed 153,
// which is reached when the smallest channel is 0.
cv::Vec3b lightnessReference(cv::Vec3b pixel)
{
    const double largest = std::max({pixel[0], pixel[1], pixel[2]}) / 255.0;
    const double smallest = std::min({pixel[0], pixel[1], pixel[2]}) / 255.0;
    const double lightness = (largest + smallest) * 0.5;
    cv::Vec3b result;
    for (int channel = 0; channel < 3; ++channel) {
        result[channel] =
            static_cast<uchar>(lightness == 0 ? 0.0 : truncated(pixel[channel] * 0.3 / lightness));
    }
    return result;
}

struct Normalisation
{
    const char* title;
    // Returns a new object that the caller must delete.
    std::function<ShadowRemoval*()> make;
    std::function<cv::Vec3b(cv::Vec3b)> reference;
    // The prefix expected in status messages; className below is the key in the instance counts.
    const char* unitName;
    const char* className;

    friend void PrintTo(const Normalisation& n, std::ostream* os) { *os << n.title; }
};

const Normalisation normalisations[] = {
    {"Blue", [] { return new BlueHost; }, blueReference, "29ShadowRemoveBlueNormalization",
     "ShadowRemoveBlueNormalization"},
    {"Lightness", [] { return new LightnessHost; }, lightnessReference, "37ShadowRemoveLuminiscenceNormalization",
     "ShadowRemoveLuminiscenceNormalization"},
};

class ShadowRemovals : public testing::TestWithParam<Normalisation>
{
protected:
    std::unique_ptr<ShadowRemoval> unit{GetParam().make()};
};
}

TEST_P(ShadowRemovals, NormaliseEveryPixelInTheImagesOwnBuffer)
{
    cv::Mat pixels = RandomImage::uniform(23, 31, CV_8UC3, 0x5add0);
    // Pixels with no blue and black pixels: the zero divisors.
    pixels.row(3).setTo(cv::Scalar(0, 40, 250));
    pixels.row(4).setTo(cv::Scalar(0, 0, 0));
    cv::Mat expected(pixels.size(), CV_8UC3);
    for (int row = 0; row < pixels.rows; ++row) {
        for (int col = 0; col < pixels.cols; ++col) {
            expected.at<cv::Vec3b>(row, col) = GetParam().reference(pixels.at<cv::Vec3b>(row, col));
        }
    }
    cv::Mat image = pixels.clone();
    // Remembered to show that the matrix is not reallocated: other headers sharing this buffer see
    // the result too.
    const uchar* buffer = image.data;
    unit->calculate(&image);
    EXPECT_TRUE(samePixels(image, expected));
    EXPECT_EQ(image.data, buffer);
    EXPECT_EQ(unit->getStatus(), 0);

    ImgOpenCV hosted(pixels);
    // The cast selects the interface's image overload, which reaches the host's override; the
    // calls above use the matrix overload.
    static_cast<iUnaryOperation*>(unit.get())->calculate(&hosted);
    EXPECT_TRUE(samePixels(*hosted.getDataConst(), expected));
}

// Mended: a missing matrix or one of another type than 8-bit three-channel
// is refused instead of being read three bytes per pixel.
TEST_P(ShadowRemovals, RefuseAllButEightBitColourAndWorkWhateverTheirStatus)
{
    for (const RefusedInput& r :
         {RefusedInput{"Null", true, cv::Mat(), "image is NULL"},
          RefusedInput{"Grey", false, cv::Mat(4, 6, CV_8UC1, cv::Scalar(9)),
                       "image has wrong type of image data(image has type=0 instedOf type = 16)"},
          RefusedInput{"Wide", false, cv::Mat(4, 2, CV_16UC3, cv::Scalar::all(9)),
                       "image has wrong type of image data(image has type=18 instedOf type = 16)"}}) {
        // Clears the status left by the previous row, so that the 1 expected below comes from this
        // call.
        unit->reset();
        cv::Mat image = r.pixels.clone();
        unit->calculate(r.null ? nullptr : &image);
        EXPECT_EQ(unit->getStatus(), 1) << r.title;
        EXPECT_EQ(unit->getStatusMessage(), QString(GetParam().unitName) + ": " + r.message) << r.title;
        EXPECT_TRUE(samePixels(image, r.pixels)) << r.title;
    }
    // No reset here: the status is still 1 from the last refusal, and the pixel must be normalised
    // all the same.
    cv::Mat grey(2, 2, CV_8UC3, cv::Scalar::all(80));
    unit->calculate(&grey);
    EXPECT_EQ(grey.at<cv::Vec3b>(1, 1), GetParam().reference(cv::Vec3b(80, 80, 80)));
    // A matrix without pixels but of the right type is let through and keeps its type.
    cv::Mat empty(0, 0, CV_8UC3);
    unit->calculate(&empty);
    EXPECT_EQ(empty.type(), CV_8UC3);
}

TEST_P(ShadowRemovals, AreCountedUnderTheirOwnNames)
{
    // The fixture's own unit was made before this snapshot, so only the one created below shows as
    // a change of 1.
    CounterSnapshot counts;
    iUnaryOperation* operation = GetParam().make();
    EXPECT_EQ(counts.changes().value(GetParam().className), 1);
    // An empty text leaves just the prefix, which shows the unit's name without provoking an
    // error.
    operation->getUnit()->setStatusMessage(0, "");
    EXPECT_EQ(operation->getUnit()->getStatusMessage(), QString(GetParam().unitName) + ": ");
    delete operation;
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}

INSTANTIATE_TEST_SUITE_P(Filters, ShadowRemovals, testing::ValuesIn(normalisations),
                         NamedByTitle());

struct PixelCase
{
    const char* title;
    bool blue;
    cv::Vec3b pixel;
    cv::Vec3b expected;

    friend void PrintTo(const PixelCase& c, std::ostream* os) { *os << c.title; }
};

class ShadowRemovalPixels : public testing::TestWithParam<PixelCase>
{
};

TEST_P(ShadowRemovalPixels, GiveTheirValues)
{
    const PixelCase c = GetParam();
    // The two branches have unrelated pointer types, so one is cast to the shared base to give the
    // conditional a common type.
    std::unique_ptr<ShadowRemoval> unit(c.blue ? static_cast<ShadowRemoval*>(new BlueHost) : new LightnessHost);
    cv::Mat image(1, 1, CV_8UC3, cv::Scalar(c.pixel[0], c.pixel[1], c.pixel[2]));
    unit->calculate(&image);
    EXPECT_EQ(image.at<cv::Vec3b>(0, 0), c.expected);
}

// Pixels are in blue, green, red order. Every grey gives 76 in the lightness variant, because 153
// * v / (2 * v) = 76.5 whatever v is; in the blue variant a grey keeps its value in channel 0 and
// gets 255 in the others. NoBlue still has a mean, 70 / 3 = 23.3, so only its quotients are 0.
INSTANTIATE_TEST_SUITE_P(
    Filters, ShadowRemovalPixels,
    testing::Values(PixelCase{"BlueExample", true, {200, 100, 50}, {116, 127, 63}},
                    PixelCase{"BlueGrey", true, {100, 100, 100}, {100, 255, 255}},
                    // Mended: quotients above 255 saturate, and no blue gives 0.
                    PixelCase{"BlueBelowGreen", true, {100, 200, 50}, {116, 255, 127}},
                    PixelCase{"NoBlue", true, {0, 30, 40}, {23, 0, 0}},
                    PixelCase{"BlueBlack", true, {0, 0, 0}, {0, 0, 0}},
                    PixelCase{"LightnessExample", false, {100, 50, 25}, {122, 61, 30}},
                    PixelCase{"LightnessGrey", false, {80, 80, 80}, {76, 76, 76}},
                    PixelCase{"LightnessWhite", false, {255, 255, 255}, {76, 76, 76}},
                    PixelCase{"LightnessPure", false, {0, 0, 255}, {0, 0, 153}},
                    // Mended: black has no lightness and stays black.
                    PixelCase{"LightnessBlack", false, {0, 0, 0}, {0, 0, 0}}),
    NamedByTitle());
