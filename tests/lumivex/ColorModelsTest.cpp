/*
 * Runs colour models through their iColorModel interface and compares the results with pixels
 * computed independently. Models listed in the first table must match cv::cvtColor called with the
 * same code, while the manual models are checked against red, green and blue shares worked out in
 * the tests. Status and message are read through a model's unit. The output image belongs to the
 * model and is refilled by later calls, so earlier pixels have to be cloned to be kept. After a
 * failure the table models go on converting, but the manual ones stop until their unit is reset.
 */
#include "lumivex/ColorModels/BGR2HLSColorModel.h"
#include "lumivex/ColorModels/BGR2HSVColorModel.h"
#include "lumivex/ColorModels/BGR2XYZColorModel.h"
#include "lumivex/ColorModels/BGR2XYZManualCV8UColorModel.h"
#include "lumivex/ColorModels/BGR2XYZManualColorModel.h"
#include "lumivex/ColorModels/BGR2YCrCbColorModel.h"
#include "lumivex/ColorModels/GrayscaleColorModel.h"
#include "lumivex/ColorModels/HLS2BGRColorModel.h"
#include "lumivex/ColorModels/HSV2BGRColorModel.h"
#include "lumivex/ColorModels/HSVColorModel.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "samples/CounterSnapshot.h"
#include "support/NamedByTitle.h"
#include "support/PixelCompare.h"
#include "support/RandomImage.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <functional>
#include <memory>

namespace
{
// Values over the whole range of the depth as the colour conversions take
// it (0 to 1 for floats), seeded by the type.
cv::Mat randomImage(int type, int rows = 31, int cols = 17)
{
    const int depth = CV_MAT_DEPTH(type);
    // 256 and 65536 lie one above the largest 8-bit and 16-bit values. Depths not named here,
    // doubles among them, also get 256.
    const double high = depth == CV_32F ? 1.0 : (depth == CV_16U ? 65536 : 256);
    // The seed depends on the type alone, so two calls with the same type and size give the same
    // pixels. FourChannelsOnlyFromBGR relies on this when it makes its input a second time.
    return RandomImage::uniform(rows, cols, type, 0x5eed + type, 0, high);
}

// One row of the table that drives the ColorModels tests.
struct Model
{
    const char* className;
    // The class name with its length in front, as in mangled type names: HSVColorModel has 13
    // letters, giving 13HSVColorModel. Status messages start with this text and a colon.
    const char* unitName;
    int code; // the OpenCV conversion code, as a number
    bool fromBGR; // converts 3- and 4-channel images; the others exactly 3
    // Returns a new object that the caller has to delete.
    std::function<iColorModel*()> make;

    // GoogleTest finds this by argument-dependent lookup and prints the class name for a failing
    // parameter instead of its raw bytes.
    friend void PrintTo(const Model& m, std::ostream* os) { *os << m.className; }
};

// The codes serve twice: as the argument for the expected cvtColor result and as the number quoted
// in refusal messages. Two rows share code 40 because two classes perform the same conversion.
const Model models[] = {
    {"BGR2HLSColorModel", "17BGR2HLSColorModel", 52, true, [] { return new BGR2HLSColorModel; }},
    {"BGR2HSVColorModel", "17BGR2HSVColorModel", 40, true, [] { return new BGR2HSVColorModel; }},
    {"HSVColorModel", "13HSVColorModel", 40, true, [] { return new HSVColorModel; }},
    {"BGR2XYZColorModel", "17BGR2XYZColorModel", 32, true, [] { return new BGR2XYZColorModel; }},
    {"BGR2YCrCbColorModel", "19BGR2YCrCbColorModel", 36, true, [] { return new BGR2YCrCbColorModel; }},
    {"GrayscaleColorModel", "19GrayscaleColorModel", 6, true, [] { return new GrayscaleColorModel; }},
    {"HLS2BGRColorModel", "17HLS2BGRColorModel", 60, false, [] { return new HLS2BGRColorModel; }},
    {"HSV2BGRColorModel", "17HSV2BGRColorModel", 54, false, [] { return new HSV2BGRColorModel; }},
};

// GoogleTest builds a new fixture for every test and parameter, so status and output never carry
// over from one test to the next.
class ColorModels : public testing::TestWithParam<Model>
{
protected:
    // Deleted through the interface pointer when the fixture goes away.
    std::unique_ptr<iColorModel> model{GetParam().make()};
    Unit* unit() { return model->getUnit(); }
};

TEST_P(ColorModels, ConvertWithTheirCodeIntoTheirOwnImage)
{
    EXPECT_TRUE(unit()->getStatusMessage().isEmpty());
    // An empty message still leaves the prefix behind, which shows the unit's name without needing
    // a failure.
    unit()->setStatusMessage(0, "");
    EXPECT_TRUE(unit()->getStatusMessage().startsWith(QString(GetParam().unitName) + ": "));
    unit()->reset();

    for (int type : {CV_8UC3, CV_32FC3}) {
        const cv::Mat input = randomImage(type);
        ImgOpenCV image(input);
        ImgOpenCV* result = model->calculate(&image);
        cv::Mat expected;
        // The reference result comes straight from OpenCV with the same code, so the comparison
        // can be exact and needs no tolerance.
        cv::cvtColor(input, expected, GetParam().code);
        EXPECT_TRUE(PixelCompare::samePixels(*result->getData(), expected)) << "type " << type;
        EXPECT_EQ(result->getName(), "");
        EXPECT_EQ(unit()->getStatus(), 0);
        // The conversion must write to its own image and leave the caller's pixels alone.
        EXPECT_TRUE(PixelCompare::samePixels(*image.getData(), input));
    }
}

TEST_P(ColorModels, ReturnTheSameImageRefilledByEveryCall)
{
    // A NULL input fails but still returns the output image, which gives the test its address
    // before anything has been converted. The reset then clears that failure.
    ImgOpenCV* before = model->convertColor(nullptr);
    unit()->reset();
    EXPECT_TRUE(before->getData()->empty());

    ImgOpenCV first(randomImage(CV_8UC3));
    // A different size from the first image, so that the row count shows whether the second call
    // really refilled the output.
    ImgOpenCV second(randomImage(CV_8UC3, 5, 9));
    ImgOpenCV* result = model->calculate(&first);
    EXPECT_EQ(result, before);
    EXPECT_EQ(model->convertColor(&second), result);
    EXPECT_EQ(result->getData()->rows, 5);

    // The result shares no pixels with the input.
    const cv::Mat kept = result->getData()->clone();
    // Overwriting the input after the conversion would show up in the result if the two shared a
    // buffer.
    second.getData()->setTo(cv::Scalar::all(7));
    EXPECT_TRUE(PixelCompare::samePixels(*result->getData(), kept));
}

TEST_P(ColorModels, ConvertWhateverTheirStatus)
{
    // An earlier error does not block these models, unlike the manual ones further down, which do
    // nothing while their status is 1.
    unit()->setStatusMessage(1, "set by the caller");
    const cv::Mat input = randomImage(CV_8UC3);
    ImgOpenCV image(input);
    cv::Mat expected;
    cv::cvtColor(input, expected, GetParam().code);
    EXPECT_TRUE(PixelCompare::samePixels(*model->calculate(&image)->getData(), expected));
    // Success does not clear an earlier error either: status and message stay until someone resets
    // the unit.
    EXPECT_EQ(unit()->getStatus(), 1);
    EXPECT_EQ(unit()->getStatusMessage(), QString(GetParam().unitName) + ": set by the caller");
}

TEST_P(ColorModels, FourChannelsOnlyFromBGR)
{
    ImgOpenCV image(randomImage(CV_8UC4));
    ImgOpenCV* result = model->calculate(&image);
    if (GetParam().fromBGR) {
        cv::Mat expected;
        // Built again from the fixed seed, so these are the same pixels that the model was given.
        cv::cvtColor(randomImage(CV_8UC4), expected, GetParam().code);
        EXPECT_TRUE(PixelCompare::samePixels(*result->getData(), expected));
        EXPECT_EQ(unit()->getStatus(), 0);
    } else {
        // The conversions back to BGR accept exactly three channels, so four are refused with an
        // empty output.
        EXPECT_EQ(unit()->getStatus(), 1);
        EXPECT_TRUE(result->getData()->empty());
    }
}

// OpenCV refuses these by throwing, and a NULL image would be read: each
// gives status 1 with a message and an empty output instead.
TEST_P(ColorModels, InputTheConversionCannotTakeFailsWithAMessage)
{
    const QString prefix = QString(GetParam().unitName) + ": ";
    ImgOpenCV good(randomImage(CV_8UC3));
    // Fills the output first. Without this, an empty output after the refusal would not prove that
    // old pixels are dropped.
    model->calculate(&good);

    ImgOpenCV grey(randomImage(CV_8UC1));
    EXPECT_NO_THROW(model->calculate(&grey));
    EXPECT_EQ(unit()->getStatus(), 1);
    // Type 0 is CV_8UC1. The text after the type is OpenCV's own error description, so this check
    // depends on its wording.
    EXPECT_EQ(unit()->getStatusMessage(), prefix + "input was refused by colour conversion " +
                                              QString::number(GetParam().code) +
                                              " (input has type=0): Unspecified error: Invalid number of channels in "
                                              "input image: 'VScn::contains(scn)' where 'scn' is 1");
    // Both calls return the model's one output image. The order in which the two sides run is
    // unspecified, so the next check converts the grey image again to be sure that the refusal
    // came last.
    EXPECT_TRUE(model->calculate(&good) == model->calculate(&grey));
    EXPECT_TRUE(model->calculate(&grey)->getData()->empty());

    // Cleared before the next bad input, so that the status and message checked afterwards stem
    // from that input.
    unit()->reset();
    EXPECT_TRUE(model->calculate(nullptr)->getData()->empty());
    EXPECT_EQ(unit()->getStatusMessage(), prefix + "input is NULL");

    unit()->reset();
    ImgOpenCV empty;
    model->calculate(&empty);
    EXPECT_EQ(unit()->getStatusMessage(), prefix + "input has zero cols");

    unit()->reset();
    ImgOpenCV doubles(randomImage(CV_64FC3));
    model->calculate(&doubles);
    EXPECT_EQ(unit()->getStatus(), 1);
    // Type 22 is CV_64FC3: depth 6 plus (3 - 1) * 8 for the channels.
    EXPECT_EQ(unit()->getStatusMessage(), prefix + "input was refused by colour conversion " +
                                              QString::number(GetParam().code) +
                                              " (input has type=22): Unspecified error: Unsupported depth of input "
                                              "image: 'VDepth::contains(depth)' where 'depth' is 6 (CV_64F)");
}

TEST_P(ColorModels, AreCountedAndFreeTheirOutput)
{
    CounterSnapshot counts;
    // Held by a raw pointer so that the test decides when the model is deleted.
    iColorModel* counted = GetParam().make();
    EXPECT_EQ(counts.changes().value(GetParam().className), 1);
    // Creating a model also creates the one image it returns from its calls.
    EXPECT_EQ(counts.changes().value("ImgOpenCV"), 1);
    ImgOpenCV image(randomImage(CV_8UC3));
    counted->calculate(&image);
    delete counted;
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}

// The class names serve as test name suffixes, which works because they hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(EveryConversion, ColorModels, testing::ValuesIn(models),
                         [](const testing::TestParamInfo<Model>& info) { return info.param.className; });
}

TEST(GrayscaleColorModel, GivesOneEightBitChannelOfTheLuminance)
{
    const cv::Mat input = randomImage(CV_8UC3, 600, 800);
    ImgOpenCV image(input);
    GrayscaleColorModel model;
    // Refers to the image inside the model, so it is valid only while the model lives.
    const cv::Mat& grey = *model.calculate(&image)->getData();
    ASSERT_EQ(grey.type(), CV_8UC1);
    ASSERT_EQ(grey.cols, 800);
    ASSERT_EQ(grey.rows, 600);
    int worst = 0;
    for (int r = 0; r < input.rows; ++r) {
        for (int c = 0; c < input.cols; ++c) {
            const cv::Vec3b bgr = input.at<cv::Vec3b>(r, c);
            // Pixels are stored blue, green, red, hence the order of the weights. They add up to
            // 1: pure red (0, 0, 255) gives 76.245.
            const double luminance = 0.114 * bgr[0] + 0.587 * bgr[1] + 0.299 * bgr[2];
            // Adding 0.5 before the cast rounds the deviation to the nearest whole number, so a
            // limit of 1 accepts deviations below 1.5.
            worst = std::max(worst, static_cast<int>(std::abs(grey.at<uchar>(r, c) - luminance) + 0.5));
        }
    }
    EXPECT_LE(worst, 1);
}

TEST(ColorModel, HSVModelsAreTheSameConversionUnderTwoNames)
{
    HSVColorModel hsv;
    BGR2HSVColorModel bgr2hsv;
    for (int type : {CV_8UC3, CV_8UC4, CV_32FC3}) {
        ImgOpenCV image(randomImage(type));
        // Two separate models are used, so the compared results are two different images.
        EXPECT_TRUE(PixelCompare::samePixels(*hsv.calculate(&image)->getData(), *bgr2hsv.calculate(&image)->getData()));
    }
}

TEST(ColorModel, SixteenBitXYZStaysSixteenBit)
{
    ImgOpenCV image(randomImage(CV_16UC3));
    BGR2XYZColorModel model;
    EXPECT_EQ(model.calculate(&image)->getData()->type(), CV_16UC3);
    EXPECT_EQ(model.getStatus(), 0);
}

namespace
{
// Builds a 1 by 1 image. The scalar is in channel order, so blue comes first and red last.
cv::Mat onePixel(int type, cv::Scalar value)
{
    return cv::Mat(1, 1, type, value);
}

// Both manual models report under this name, although they are counted under different class
// names.
const QString manualPrefix = "23BGR2XYZManualColorModel: ";
}

struct ShareCase
{
    const char* title;
    cv::Mat input;
    // The order is the reverse of the input's: for a pixel of (10, 20, 70) the sum is 100 and the
    // shares are 0.7, 0.2 and 0.1.
    cv::Vec3d shares; // red, green, blue

    friend void PrintTo(const ShareCase& c, std::ostream* os) { *os << c.title; }
};

class ManualShares : public testing::TestWithParam<ShareCase>
{
};

TEST_P(ManualShares, HoldRedGreenAndBlueShares)
{
    BGR2XYZManualColorModel model;
    ImgOpenCV image(GetParam().input);
    const cv::Mat& result = *model.calculate(&image)->getData();
    ASSERT_EQ(result.type(), CV_64FC3);
    const cv::Vec3d shares = result.at<cv::Vec3d>(0, 0);
    for (int channel = 0; channel < 3; ++channel) {
        // Shares are quotients of doubles, so a tiny tolerance covers values such as 1/3 that have
        // no exact binary form.
        EXPECT_NEAR(shares[channel], GetParam().shares[channel], 1e-12) << "channel " << channel;
    }
    EXPECT_EQ(model.getStatus(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    BGR2XYZManualColorModel, ManualShares,
    testing::Values(ShareCase{"Black", onePixel(CV_8UC3, {0, 0, 0}), {0, 0, 0}},
                    ShareCase{"PureRed", onePixel(CV_8UC3, {0, 0, 255}), {1, 0, 0}},
                    ShareCase{"Grey", onePixel(CV_8UC3, {90, 90, 90}), {1.0 / 3, 1.0 / 3, 1.0 / 3}},
                    ShareCase{"Mixed", onePixel(CV_8UC3, {10, 20, 70}), {0.7, 0.2, 0.1}},
                    ShareCase{"SixteenBitSaturates", onePixel(CV_16UC3, {0, 0, 1000}), {1, 0, 0}},
                    // 0.4 rounds to 0, 0.6 and 1 to 1.
                    ShareCase{"FloatRounds", onePixel(CV_32FC3, {0.4, 0.6, 1.0}), {0.5, 0.5, 0}}),
    NamedByTitle());

TEST(BGR2XYZManualColorModel, SharesOfEveryPixelAddUpToOne)
{
    const cv::Mat input = randomImage(CV_8UC3, 40, 50);
    ImgOpenCV image(input);
    BGR2XYZManualColorModel model;
    ImgOpenCV* result = model.calculate(&image);
    const cv::Mat& shares = *result->getData();
    ASSERT_EQ(shares.size(), input.size());
    for (int r = 0; r < input.rows; ++r) {
        for (int c = 0; c < input.cols; ++c) {
            const cv::Vec3b bgr = input.at<cv::Vec3b>(r, c);
            // The bytes are promoted to int before they are added, so even 3 * 255 = 765 does not
            // wrap.
            const double sum = bgr[0] + bgr[1] + bgr[2];
            const cv::Vec3d s = shares.at<cv::Vec3d>(r, c);
            // A black pixel has no sum to divide by, and its shares are defined as 0 instead of
            // becoming NaN.
            if (sum == 0) {
                EXPECT_EQ(s, cv::Vec3d(0, 0, 0));
                continue;
            }
            // Red sits at index 2 of the input but at index 0 of the shares, and blue the other
            // way round.
            EXPECT_DOUBLE_EQ(s[0], bgr[2] / sum);
            EXPECT_DOUBLE_EQ(s[1], bgr[1] / sum);
            EXPECT_DOUBLE_EQ(s[2], bgr[0] / sum);
        }
    }
    EXPECT_TRUE(PixelCompare::samePixels(*image.getData(), input));
    EXPECT_EQ(result->getName(), "");
}

struct ManualModel
{
    const char* title;
    std::function<iColorModel*()> make;
    const char* className;
    // The pixel type of the output: the shares themselves as doubles, or the shares stretched onto
    // bytes.
    int resultType;

    friend void PrintTo(const ManualModel& m, std::ostream* os) { *os << m.title; }
};

const ManualModel manualModels[] = {
    {"Doubles", [] { return new BGR2XYZManualColorModel; }, "BGR2XYZManualColorModel", CV_64FC3},
    {"Bytes", [] { return new BGR2XYZManualCV8UColorModel; }, "BGR2XYZManualCV8UColorModel", CV_8UC3},
};

class ManualModels : public testing::TestWithParam<ManualModel>
{
protected:
    std::unique_ptr<iColorModel> model{GetParam().make()};
    Unit* unit() { return model->getUnit(); }
};

TEST_P(ManualModels, RefuseWhatIsNotAThreeChannelImageAndKeepTheOutput)
{
    struct Row
    {
        // When set, NULL is passed to the model and the pixels go unused.
        bool null;
        cv::Mat pixels;
        const char* detail;
    };
    for (const Row& row :
         {Row{true, cv::Mat(), "input is NULL"}, Row{false, cv::Mat(), "input has zero cols"},
          Row{false, randomImage(CV_8UC4), "input has wrong number of image channels(input has 4 channels instedOf 3 "
                                           "channels)"},
          Row{false, randomImage(CV_8UC1), "input has wrong number of image channels(input has 1 channels instedOf 3 "
                                           "channels)"}}) {
        // Needed in every round: a manual model that has failed ignores further input, so the
        // message of the first row would otherwise remain.
        unit()->reset();
        ImgOpenCV image(row.pixels);
        ImgOpenCV* result = model->calculate(row.null ? nullptr : &image);
        EXPECT_EQ(unit()->getStatus(), 1);
        EXPECT_EQ(unit()->getStatusMessage(), manualPrefix + row.detail);
        // Nothing has been converted yet, so the output is still in its initial empty state.
        EXPECT_TRUE(result->getData()->empty());
    }

    unit()->reset();
    ImgOpenCV good(randomImage(CV_8UC3));
    ImgOpenCV* output = model->calculate(&good);
    ASSERT_EQ(output->getData()->type(), GetParam().resultType);
    // A clone is needed because the output image is refilled in place by later conversions.
    const cv::Mat before = output->getData()->clone();
    ImgOpenCV colourful(randomImage(CV_8UC4));
    // Four channels are refused here, and the call still returns the output image with its earlier
    // pixels, where the table models would empty it.
    EXPECT_EQ(model->calculate(&colourful), output);
    // Once failed, even a good image leaves the output as it was.
    ImgOpenCV other(randomImage(CV_8UC3, 5, 5));
    EXPECT_EQ(model->calculate(&other), output);
    EXPECT_TRUE(PixelCompare::samePixels(*output->getData(), before));
    // After the reset the same image that was just ignored is converted, which the new row count
    // shows.
    unit()->reset();
    EXPECT_EQ(model->calculate(&other)->getData()->rows, 5);
}

TEST_P(ManualModels, AreCountedUnderTheirOwnClassAndFreeTheirOutput)
{
    CounterSnapshot counts;
    iColorModel* counted = GetParam().make();
    EXPECT_EQ(counts.changes().value(GetParam().className), 1);
    EXPECT_EQ(counts.changes().value("ImgOpenCV"), 1);
    counted->getUnit()->setStatusMessage(0, "");
    // Even the byte variant carries the prefix of BGR2XYZManualColorModel.
    EXPECT_EQ(counted->getUnit()->getStatusMessage(), manualPrefix);
    ImgOpenCV image(randomImage(CV_8UC3));
    EXPECT_EQ(counted->convertColor(&image), counted->calculate(&image));
    delete counted;
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}

INSTANTIATE_TEST_SUITE_P(ColorModels, ManualModels, testing::ValuesIn(manualModels),
                         NamedByTitle());

TEST(BGR2XYZManualCV8UColorModel, StretchesTheSharesOfTheWholeImageOntoBytes)
{
    BGR2XYZManualCV8UColorModel model;
    cv::Mat redAndBlue(1, 2, CV_8UC3);
    // Pure red has the shares (1, 0, 0) and pure blue (0, 0, 1). The lowest share of the image is
    // 0 and the highest 1, so stretching maps them to 0 and 255.
    redAndBlue.at<cv::Vec3b>(0, 0) = cv::Vec3b(0, 0, 255);
    redAndBlue.at<cv::Vec3b>(0, 1) = cv::Vec3b(255, 0, 0);
    ImgOpenCV image(redAndBlue);
    const cv::Mat& stretched = *model.calculate(&image)->getData();
    ASSERT_EQ(stretched.type(), CV_8UC3);
    EXPECT_EQ(stretched.at<cv::Vec3b>(0, 0), cv::Vec3b(255, 0, 0));
    EXPECT_EQ(stretched.at<cv::Vec3b>(0, 1), cv::Vec3b(0, 0, 255));

    // Every share 1/3, or no shares at all: nothing to stretch, all 0.
    for (int level : {0, 170}) {
        // Level 170 gives 170 / 510 = 1/3 in every channel, and level 0 has no shares. In both
        // cases highest and lowest are equal, leaving no range to divide by.
        ImgOpenCV flat(cv::Mat(4, 6, CV_8UC3, cv::Scalar::all(level)));
        const cv::Mat& result = *model.calculate(&flat)->getData();
        EXPECT_EQ(result.type(), CV_8UC3);
        // countNonZero takes only one channel, so the three are laid out side by side first.
        EXPECT_EQ(cv::countNonZero(result.reshape(1)), 0) << level;
    }

    // Against the shares of the base, stretched by hand.
    const cv::Mat input = randomImage(CV_8UC3, 20, 30);
    ImgOpenCV random(input);
    BGR2XYZManualColorModel base;
    const cv::Mat shares = base.calculate(&random)->getData()->clone();
    double low = 0;
    double high = 0;
    // One lowest and one highest value are taken over all three channels together, not one pair
    // per channel.
    cv::minMaxLoc(shares.reshape(1), &low, &high);
    const cv::Mat& bytes = *model.calculate(&random)->getData();
    for (int r = 0; r < input.rows; ++r) {
        // Walks the interleaved channels as one flat row of cols * 3 values.
        for (int c = 0; c < input.cols * 3; ++c) {
            const double expected = (shares.ptr<double>(r)[c] - low) * 255 / (high - low);
            // Rounding to a byte moves a value by at most 0.5: with low 0 and high 0.8, a share of
            // 0.2 gives 63.75 and is stored as 64. The extra 1e-9 allows for floating-point error.
            EXPECT_NEAR(bytes.ptr<uchar>(r)[c], expected, 0.5 + 1e-9);
        }
    }
}
