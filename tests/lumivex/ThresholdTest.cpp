/*
 * Checks the Threshold unit against plain per-pixel reference functions on random images, then
 * pins down border values with small images worked out by hand. The successful runs mostly go
 * through one helper that wraps a matrix, runs the unit in place and expects status 0. A
 * parameterised suite feeds the unit inputs it has to refuse and expects status 1, an exact
 * message and an image left as it was. The remaining tests cover what the unit keeps between
 * calls: its settings, which act from the next call on, and a failure status, which blocks further
 * work until reset.
 */
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Filters/Threshold.h"
#include "samples/CounterSnapshot.h"
#include "support/PixelCompare.h"
#include "support/RandomImage.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace
{
// OpenCV's five threshold types, one pixel at a time.
template <class T>
cv::Mat naiveThreshold(const cv::Mat& src, T threshold, T maxVal, int type)
{
    cv::Mat dst(src.size(), src.type());
    for (int r = 0; r < src.rows; ++r) {
        for (int c = 0; c < src.cols; ++c) {
            const T v = src.at<T>(r, c);
            // The comparison is strict, so a pixel equal to the threshold counts as below: at
            // threshold 120, type 0 turns 120 into 0 and 121 into maxVal.
            const bool above = v > threshold;
            T out = 0;
            switch (type) {
            case 0:
                out = above ? maxVal : T(0);
                break;
            case 1:
                out = above ? T(0) : maxVal;
                break;
            case 2:
                out = above ? threshold : v;
                break;
            case 3:
                out = above ? v : T(0);
                break;
            case 4:
                out = above ? T(0) : v;
                break;
            }
            dst.at<T>(r, c) = out;
        }
    }
    return dst;
}

// The histogram-frequency modes, one pixel at a time: the bar of a level is
// its count times 256 over the largest count, rounded half to even.
cv::Mat naiveHistogramMode(const cv::Mat& src, int threshold, int type)
{
    int counts[256] = {};
    for (int r = 0; r < src.rows; ++r) {
        for (int c = 0; c < src.cols; ++c) {
            ++counts[src.at<uchar>(r, c)];
        }
    }
    // An image without pixels leaves this at 0, but then the loop below never runs and nothing is
    // divided by it.
    const int largest = *std::max_element(counts, counts + 256);
    cv::Mat dst(src.size(), CV_8UC1);
    for (int r = 0; r < src.rows; ++r) {
        for (int c = 0; c < src.cols; ++c) {
            const uchar v = src.at<uchar>(r, c);
            // The most frequent level gets a bar of 256. With counts of 3 and a largest count of
            // 7, 3 * 256 / 7 = 109.7 gives a bar of 110.
            const int bar = static_cast<int>(std::nearbyint(counts[v] * 256.0 / largest));
            const bool common = bar > threshold;
            const bool rare = bar < threshold;
            // Both comparisons above are strict, so a bar equal to the threshold gives 0 in all
            // four modes. The entries stand in the order of types 101 to 104.
            const uchar kept[] = {uchar(common ? 255 : 0), uchar(rare ? 255 : 0), uchar(common ? v : 0),
                                  uchar(rare ? v : 0)};
            // The type has to lie in 101 to 104, or the index leaves the array.
            dst.at<uchar>(r, c) = kept[type - 101];
        }
    }
    return dst;
}

// The unit replaces the content of the wrapped image, so the result is read back from there. The
// type comes as an int and is cast, which lets tests pass flags and values that are no single
// enumerator. The returned cv::Mat shares its pixels by reference count and so outlives the local
// image.
cv::Mat thresholded(const cv::Mat& input, int threshold, int maxVal, int type)
{
    ImgOpenCV image(input);
    Threshold unit(threshold, maxVal, static_cast<Threshold::ThresholdType>(type));
    unit.calculate(&image);
    // An EXPECT rather than an ASSERT, because gtest's fatal assertions only compile in functions
    // that return void.
    EXPECT_EQ(unit.getStatus(), 0) << unit.getStatusMessage().toStdString();
    return *image.getData();
}
}

TEST(Threshold, OpenCVTypesMatchTheirPixelRuleOnRandomImages)
{
    cv::RNG rng(120);
    for (int round = 0; round < 200; ++round) {
        const int type = round % 5;
        const cv::Mat input = RandomImage::ofRandomSize(rng, CV_8UC1, 40);
        // RNG::uniform leaves out its upper bound: thresholds run from 0 to 254 and maxVal from 0
        // to 255, so the casts to uchar below lose nothing.
        const int threshold = rng.uniform(0, 255);
        const int maxVal = rng.uniform(0, 256);
        const cv::Mat expected =
            naiveThreshold<uchar>(input, static_cast<uchar>(threshold), static_cast<uchar>(maxVal), type);
        ASSERT_TRUE(PixelCompare::samePixels(thresholded(input, threshold, maxVal, type), expected))
            << "type " << type << " threshold " << threshold << " maxVal " << maxVal;
    }
}

TEST(Threshold, FloatImagesKeepTheirDepthUnderOpenCVTypes)
{
    cv::RNG rng(32);
    for (int type = 0; type < 5; ++type) {
        const cv::Mat input = RandomImage::ofRandomSize(rng, CV_32FC1, 40);
        const cv::Mat result = thresholded(input, 100, 200, type);
        EXPECT_EQ(result.type(), CV_32FC1);
        // The reference is computed from input after the unit has run, so the check also relies on
        // the caller's matrix not being written through the wrapped image.
        EXPECT_TRUE(PixelCompare::samePixels(result, naiveThreshold<float>(input, 100.0f, 200.0f, type))) << "type " << type;
    }
}

TEST(Threshold, HistogramModesMatchTheirPixelRuleOnRandomImages)
{
    cv::RNG rng(101);
    for (int round = 0; round < 200; ++round) {
        const int type = 101 + round % 4;
        cv::Mat input = RandomImage::ofRandomSize(rng, CV_8UC1, 40);
        if (round % 2 == 1) {
            // A few levels, so that bars of every height occur.
            input.forEach<uchar>([&](uchar& v, const int*) { v = static_cast<uchar>(v % 7 * 40); });
        }
        // Runs from -1 to 257, one step past both ends of the bars' range of 0 to 256, so that
        // thresholds below and above every bar occur too.
        const int threshold = rng.uniform(-1, 258);
        // The 3 is a maxVal that the reference knows nothing of: these modes write 255 or the
        // pixel's own value, whatever maxVal is.
        ASSERT_TRUE(PixelCompare::samePixels(thresholded(input, threshold, 3, type), naiveHistogramMode(input, threshold, type)))
            << "type " << type << " threshold " << threshold;
    }
}

TEST(Threshold, OneGreyLevelHasTheFullBarAndAnEqualBarGivesZero)
{
    // All 15 pixels share one level, so its bar is 15 * 256 / 15 = 256, the highest there is.
    const cv::Mat input(3, 5, CV_8UC1, cv::Scalar(77));
    for (int threshold : {-5, 0, 255}) {
        const cv::Mat result = thresholded(input, threshold, 1, Threshold::HistogramBinary);
        EXPECT_EQ(cv::countNonZero(result == 255), 15) << "threshold " << threshold;
    }
    for (int threshold : {256, 300}) {
        EXPECT_EQ(cv::countNonZero(thresholded(input, threshold, 255, Threshold::HistogramBinary)), 0);
    }
    for (int type = 101; type <= 104; ++type) {
        EXPECT_EQ(cv::countNonZero(thresholded(input, 256, 255, type)), 0) << "type " << type;
    }
    // The bar of 256 is now below the threshold of 257, so the inverse mode keeps each pixel's 77.
    EXPECT_EQ(cv::countNonZero(thresholded(input, 257, 255, Threshold::HistogramToZeroInv) == 77), 15);
}

TEST(Threshold, TypesOutsideTheModesGiveAnAllZeroByteImage)
{
    cv::RNG rng(100);
    // 100 and 105 are the direct neighbours of the histogram modes 101 to 104. The result has to
    // be 8-bit whatever the depth of the input.
    for (int type : {100, 105, 1000}) {
        for (int depth : {CV_8UC1, CV_32FC1, CV_64FC1}) {
            const cv::Mat input = RandomImage::ofRandomSize(rng, depth, 40);
            const cv::Mat result = thresholded(input, 10, 255, type);
            EXPECT_EQ(result.type(), CV_8UC1);
            EXPECT_EQ(result.size(), input.size());
            EXPECT_EQ(cv::countNonZero(result), 0) << "type " << type;
        }
    }
}

TEST(Threshold, BinaryAt120AndAt0)
{
    cv::Mat input(1, 5, CV_8UC1);
    const uchar values[] = {0, 1, 120, 121, 255};
    for (int i = 0; i < 5; ++i) {
        input.at<uchar>(0, i) = values[i];
    }
    // The pixel of 120 must stay 0 here, and at threshold 0 only the pixel of 0 does.
    const cv::Mat at120 = thresholded(input, 120, 255, Threshold::Binary);
    const uchar expected120[] = {0, 0, 0, 255, 255};
    const cv::Mat at0 = thresholded(input, 0, 255, Threshold::Binary);
    const uchar expected0[] = {0, 255, 255, 255, 255};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(at120.at<uchar>(0, i), expected120[i]) << "pixel " << int(values[i]);
        EXPECT_EQ(at0.at<uchar>(0, i), expected0[i]) << "pixel " << int(values[i]);
    }
}

TEST(Threshold, OtsuChoosesTheThresholdItself)
{
    cv::Mat input(2, 4, CV_8UC1, cv::Scalar(10));
    input.colRange(2, 4).setTo(200);
    // Taken literally, 250 would leave no pixel set, since the brighter half is 200. Four set
    // pixels, two rows of two columns, show that a threshold between 10 and 200 was used instead.
    const cv::Mat result = thresholded(input, 250, 255, Threshold::Binary | Threshold::Otsu);
    EXPECT_EQ(cv::countNonZero(result), 4);
    EXPECT_EQ(result.at<uchar>(0, 3), 255);
}

TEST(Threshold, SettersTakeEffectAtTheNextCall)
{
    Threshold unit(120, 255, Threshold::Binary);
    cv::Mat input(1, 2, CV_8UC1);
    input.at<uchar>(0, 0) = 100;
    input.at<uchar>(0, 1) = 150;
    ImgOpenCV first(input);
    unit.calculate(&first);
    // Changing the settings after the call must not touch the finished image: 100 and 150 were
    // judged against 120. In the second call both exceed 50 and become 7.
    unit.setThreshold(50);
    unit.setMaxVal(7);
    EXPECT_EQ(first.getData()->at<uchar>(0, 0), 0);
    EXPECT_EQ(first.getData()->at<uchar>(0, 1), 255);

    ImgOpenCV second(input);
    unit.calculate(&second);
    EXPECT_EQ(second.getData()->at<uchar>(0, 0), 7);
    EXPECT_EQ(second.getData()->at<uchar>(0, 1), 7);
    EXPECT_EQ(unit.getThreshold(), 50);
    EXPECT_EQ(unit.getMaxVal(), 7);
    unit.setThresholdType(Threshold::HistogramToZeroInv);
    EXPECT_EQ(unit.getThresholdType(), Threshold::HistogramToZeroInv);
}

namespace
{
struct Failure
{
    const char* title;
    // A factory, so that each test gets an image of its own to own and delete; it may return null.
    std::function<ImgOpenCV*()> image;
    int type;
    const char* message;

    friend void PrintTo(const Failure& f, std::ostream* os) { *os << f.title; }
};

class ThresholdFailures : public testing::TestWithParam<Failure>
{
};

TEST_P(ThresholdFailures, SetStatusOneAndLeaveTheImage)
{
    std::unique_ptr<ImgOpenCV> image(GetParam().image());
    // A deep copy, since a shared header would change along with the image and hide a write.
    const cv::Mat before = image ? image->getData()->clone() : cv::Mat();
    Threshold unit(120, 255, static_cast<Threshold::ThresholdType>(GetParam().type));
    EXPECT_NO_THROW(unit.calculate(image.get()));
    EXPECT_EQ(unit.getStatus(), 1);
    EXPECT_EQ(unit.getStatusMessage(), QString("9Threshold: ") + GetParam().message);
    if (image && !before.empty()) {
        EXPECT_EQ(image->getData()->type(), before.type());
        // Comparing matrices of several channels gives a mask of as many channels, while
        // countNonZero takes just one, hence the reshape.
        const cv::Mat changed = *image->getData() != before;
        EXPECT_EQ(cv::countNonZero(changed.reshape(1)), 0);
    }
}

ImgOpenCV* imageOf(int type)
{
    return new ImgOpenCV(cv::Mat(4, 3, type, cv::Scalar::all(9)));
}

// The type numbers in the messages are OpenCV's codes: 2 for CV_16UC1, 4 for CV_32SC1, 5 for
// CV_32FC1. The refusals end in OpenCV's own error wording, so they depend on the library's text.
// Tests are named by index because the titles contain spaces, which gtest does not accept in
// names.
INSTANTIATE_TEST_SUITE_P(
    EveryMessage, ThresholdFailures,
    testing::Values(
        Failure{"null", [] { return nullptr; }, 0, "input is NULL"},
        Failure{"empty", [] { return new ImgOpenCV(); }, 0, "input has zero cols"},
        Failure{"three channels", [] { return imageOf(CV_8UC3); }, 0,
                "input has wrong number of image channels(input has 3 channels instedOf 1 channels)"},
        Failure{"int image", [] { return imageOf(CV_32SC1); }, 0,
                "input was refused by threshold type 0 (input has type=4): Unsupported format or combination of "
                "formats"},
        Failure{"histogram mode on 16 bits", [] { return imageOf(CV_16UC1); }, 101,
                "input has wrong type of image data(input has type=2 instedOf type = 0)"},
        Failure{"histogram mode on floats", [] { return imageOf(CV_32FC1); }, 104,
                "input has wrong type of image data(input has type=5 instedOf type = 0)"},
        Failure{"histogram mode on colour", [] { return imageOf(CV_8UC3); }, 103,
                "input has wrong number of image channels(input has 3 channels instedOf 1 channels)"},
        Failure{"triangle on floats", [] { return imageOf(CV_32FC1); }, 16,
                "input was refused by threshold type 16 (input has type=5): Assertion failed: src.type() == "
                "CV_8UC1"},
        Failure{"Otsu on floats", [] { return imageOf(CV_32FC1); }, 8,
                "input was refused by threshold type 8 (input has type=5): Unspecified error: THRESH_OTSU mode: "
                "'src_type == CV_8UC1 || src_type == CV_16UC1' where 'src_type' is 5 (CV_32FC1)"}),
    [](const testing::TestParamInfo<Failure>& info) { return std::to_string(info.index); });
}

TEST(Threshold, FailedCheckStaysUntilReset)
{
    Threshold unit(120, 255, Threshold::Binary);
    unit.calculate(nullptr);
    ImgOpenCV image(cv::Mat(2, 2, CV_8UC1, cv::Scalar(200)));
    // The earlier failure is still set, so this call does nothing and the pixel keeps its 200;
    // after the reset, 200 exceeds 120 and becomes 255.
    unit.calculate(&image);
    EXPECT_EQ(image.getData()->at<uchar>(0, 0), 200);
    EXPECT_EQ(unit.getStatusMessage(), "9Threshold: input is NULL");
    unit.reset();
    unit.calculate(&image);
    EXPECT_EQ(unit.getStatus(), 0);
    EXPECT_EQ(image.getData()->at<uchar>(0, 0), 255);
}

TEST(Threshold, IsCountedAndDeletedThroughItsInterface)
{
    CounterSnapshot counts;
    iUnaryOperation* unit = new Threshold(0, 255, Threshold::Binary);
    EXPECT_EQ(counts.changes().value("Threshold"), 1);
    EXPECT_EQ(unit->getUnit()->getStatus(), 0);
    // Deleting through the interface needs its destructor to be virtual; the counter must then be
    // back at the value of the snapshot.
    delete unit;
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}
