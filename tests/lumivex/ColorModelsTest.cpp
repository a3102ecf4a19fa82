#include "lumivex/ColorModels/BGR2HLSColorModel.h"
#include "lumivex/ColorModels/BGR2HSVColorModel.h"
#include "lumivex/ColorModels/BGR2XYZColorModel.h"
#include "lumivex/ColorModels/BGR2YCrCbColorModel.h"
#include "lumivex/ColorModels/GrayscaleColorModel.h"
#include "lumivex/ColorModels/HLS2BGRColorModel.h"
#include "lumivex/ColorModels/HSV2BGRColorModel.h"
#include "lumivex/ColorModels/HSVColorModel.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "samples/CounterSnapshot.h"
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
    const double high = depth == CV_32F ? 1.0 : (depth == CV_16U ? 65536 : 256);
    return RandomImage::uniform(rows, cols, type, 0x5eed + type, 0, high);
}

struct Model
{
    const char* className;
    const char* unitName;
    int code; // the OpenCV conversion code, as a number
    bool fromBGR; // converts 3- and 4-channel images; the others exactly 3
    std::function<iColorModel*()> make;

    friend void PrintTo(const Model& m, std::ostream* os) { *os << m.className; }
};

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

class ColorModels : public testing::TestWithParam<Model>
{
protected:
    std::unique_ptr<iColorModel> model{GetParam().make()};
    Unit* unit() { return model->getUnit(); }
};

TEST_P(ColorModels, ConvertWithTheirCodeIntoTheirOwnImage)
{
    EXPECT_TRUE(unit()->getStatusMessage().isEmpty());
    unit()->setStatusMessage(0, "");
    EXPECT_TRUE(unit()->getStatusMessage().startsWith(QString(GetParam().unitName) + ": "));
    unit()->reset();

    for (int type : {CV_8UC3, CV_32FC3}) {
        const cv::Mat input = randomImage(type);
        ImgOpenCV image(input);
        ImgOpenCV* result = model->calculate(&image);
        cv::Mat expected;
        cv::cvtColor(input, expected, GetParam().code);
        EXPECT_TRUE(PixelCompare::samePixels(*result->getData(), expected)) << "type " << type;
        EXPECT_EQ(result->getName(), "");
        EXPECT_EQ(unit()->getStatus(), 0);
        EXPECT_TRUE(PixelCompare::samePixels(*image.getData(), input));
    }
}

TEST_P(ColorModels, ReturnTheSameImageRefilledByEveryCall)
{
    ImgOpenCV* before = model->convertColor(nullptr);
    unit()->reset();
    EXPECT_TRUE(before->getData()->empty());

    ImgOpenCV first(randomImage(CV_8UC3));
    ImgOpenCV second(randomImage(CV_8UC3, 5, 9));
    ImgOpenCV* result = model->calculate(&first);
    EXPECT_EQ(result, before);
    EXPECT_EQ(model->convertColor(&second), result);
    EXPECT_EQ(result->getData()->rows, 5);

    // The result shares no pixels with the input.
    const cv::Mat kept = result->getData()->clone();
    second.getData()->setTo(cv::Scalar::all(7));
    EXPECT_TRUE(PixelCompare::samePixels(*result->getData(), kept));
}

TEST_P(ColorModels, ConvertWhateverTheirStatus)
{
    unit()->setStatusMessage(1, "set by the caller");
    const cv::Mat input = randomImage(CV_8UC3);
    ImgOpenCV image(input);
    cv::Mat expected;
    cv::cvtColor(input, expected, GetParam().code);
    EXPECT_TRUE(PixelCompare::samePixels(*model->calculate(&image)->getData(), expected));
    EXPECT_EQ(unit()->getStatus(), 1);
    EXPECT_EQ(unit()->getStatusMessage(), QString(GetParam().unitName) + ": set by the caller");
}

TEST_P(ColorModels, FourChannelsOnlyFromBGR)
{
    ImgOpenCV image(randomImage(CV_8UC4));
    ImgOpenCV* result = model->calculate(&image);
    if (GetParam().fromBGR) {
        cv::Mat expected;
        cv::cvtColor(randomImage(CV_8UC4), expected, GetParam().code);
        EXPECT_TRUE(PixelCompare::samePixels(*result->getData(), expected));
        EXPECT_EQ(unit()->getStatus(), 0);
    } else {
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
    model->calculate(&good);

    ImgOpenCV grey(randomImage(CV_8UC1));
    EXPECT_NO_THROW(model->calculate(&grey));
    EXPECT_EQ(unit()->getStatus(), 1);
    EXPECT_EQ(unit()->getStatusMessage(), prefix + "input has wrong type of image data(input has type=0 which colour "
                                                   "conversion " +
                                              QString::number(GetParam().code) + " cannot take)");
    EXPECT_TRUE(model->calculate(&good) == model->calculate(&grey));
    EXPECT_TRUE(model->calculate(&grey)->getData()->empty());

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
    EXPECT_EQ(unit()->getStatusMessage(), prefix + "input has wrong type of image data(input has type=22 which "
                                                   "colour conversion " +
                                              QString::number(GetParam().code) + " cannot take)");
}

TEST_P(ColorModels, AreCountedAndFreeTheirOutput)
{
    CounterSnapshot counts;
    iColorModel* counted = GetParam().make();
    EXPECT_EQ(counts.changes().value(GetParam().className), 1);
    EXPECT_EQ(counts.changes().value("ImgOpenCV"), 1);
    ImgOpenCV image(randomImage(CV_8UC3));
    counted->calculate(&image);
    delete counted;
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}

INSTANTIATE_TEST_SUITE_P(EveryConversion, ColorModels, testing::ValuesIn(models),
                         [](const testing::TestParamInfo<Model>& info) { return info.param.className; });
}

TEST(GrayscaleColorModel, GivesOneEightBitChannelOfTheLuminance)
{
    const cv::Mat input = randomImage(CV_8UC3, 600, 800);
    ImgOpenCV image(input);
    GrayscaleColorModel model;
    const cv::Mat& grey = *model.calculate(&image)->getData();
    ASSERT_EQ(grey.type(), CV_8UC1);
    ASSERT_EQ(grey.cols, 800);
    ASSERT_EQ(grey.rows, 600);
    int worst = 0;
    for (int r = 0; r < input.rows; ++r) {
        for (int c = 0; c < input.cols; ++c) {
            const cv::Vec3b bgr = input.at<cv::Vec3b>(r, c);
            const double luminance = 0.114 * bgr[0] + 0.587 * bgr[1] + 0.299 * bgr[2];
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
