/*
 * Checks two image steps: one turns a colour image grey through a colour model, the other
 * thresholds a private copy of a grey image. Tests put the address of an input image into a
 * Result, run the step and compare the image under the output key with pixels computed separately,
 * by OpenCV or by a plain loop. Failures are compared as whole messages, and the output key must
 * then be absent. Output images belong to the step's own parts, so they are read while the step is
 * alive.
 */
#include "lumivex/ColorModels/GrayscaleColorModel.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Filters/Threshold.h"
#include "stagewell/Base/Result.h"
#include "stagewell/Models/ColorModelWrapper.h"
#include "stagewell/Models/ThresholdWrapper.h"
#include "support/NamedByTitle.h"
#include "support/PixelCompare.h"
#include "support/RandomImage.h"
#include "support/RecordingLogSink.h"
#include "support/StepContract.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <functional>
#include <string>

namespace
{
// The plain binary threshold written out pixel by pixel.
cv::Mat naiveBinary(const cv::Mat& grey, int threshold, int maxVal)
{
    cv::Mat out(grey.size(), CV_8UC1);
    for (int r = 0; r < grey.rows; ++r) {
        for (int c = 0; c < grey.cols; ++c) {
            // The comparison is strict: with threshold 100 a pixel of 100 becomes 0 and one of 101
            // becomes maxVal. The cast clamps maxVal to 0..255, so 300 would give 255 instead of
            // wrapping round.
            out.at<uchar>(r, c) = grey.at<uchar>(r, c) > threshold ? cv::saturate_cast<uchar>(maxVal) : 0;
        }
    }
    return out;
}

// Returns a borrowed pointer; the cast trusts that the key holds an ImgOpenCV, as nothing checks
// the type.
const ImgOpenCV* imageAt(Result& result, const char* key)
{
    return static_cast<const ImgOpenCV*>(result.getFromMap(key));
}

// The caller must delete the step. With the two override keys left at their defaults, the
// threshold and maxVal given here stay in force.
ThresholdWrapper* thresholdStep(int threshold, int maxVal, QString thresholdKey = "", QString maxValKey = "")
{
    return new ThresholdWrapper(threshold, maxVal, Threshold::Binary, "InputGS", "InputT", thresholdKey, maxValKey);
}
}

TEST(ColorModelWrapper, IdsCountedNameAndOwnershipOfTheModel)
{
    EXPECT_EQ(ColorModelWrapper::getClassName(), "ColorModelWrapper");
    // Nothing here deletes the model made in the factory, so its count can only come out even if
    // the step deletes it.
    StepContract::expectIdAndCountsOf(
        [] { return new ColorModelWrapper(new GrayscaleColorModel, "InputImg", "InputGS"); }, "17ColorModelWrapper",
        "ColorModelWrapper", {"GrayscaleColorModel"});
}

TEST(ColorModelWrapper, StoresTheModelsGreyImageUnderTheOutputKey)
{
    ColorModelWrapper step(new GrayscaleColorModel, "InputImg", "InputGS");
    ImgOpenCV colour(RandomImage::uniform(12, 16, CV_8UC3, 7));
    Result result;
    result.setToMap("InputImg", &colour);
    WrapperBase::runStep(&step, &result);

    ASSERT_EQ(result.getStatusFlag(), 0) << result.getStatusMsg().toStdString();
    const ImgOpenCV* grey = imageAt(result, "InputGS");
    ASSERT_NE(grey, nullptr);
    // The expected grey comes straight from OpenCV, so the model's result is not compared with
    // itself.
    cv::Mat expected;
    cv::cvtColor(*colour.getDataConst(), expected, cv::COLOR_BGR2GRAY);
    EXPECT_TRUE(PixelCompare::samePixels(*grey->getDataConst(), expected));

    // The second run must store the same address again. A reader that kept the pointer therefore
    // sees the newest image, but only as long as the step and its model exist.
    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(imageAt(result, "InputGS"), grey) << "the model's own image, stored again";
}

TEST(ColorModelWrapper, FailuresCarryTheStepsEncodedId)
{
    // Each of the three failures has its own Result and step, so no message can be left over from
    // the one before.
    Result missing;
    ColorModelWrapper reading(new GrayscaleColorModel, "InputImg", "InputGS");
    WrapperBase::runStep(&reading, &missing);
    EXPECT_EQ(missing.getStatusMsg(),
              "I/O Error from 17ColorModelWrapper: InputImg is NULL - Additional error info: key missing");

    // A default-built image has no columns. The key is found and the read succeeds, so the refusal
    // comes from the model and is wrapped in the step's message.
    ImgOpenCV empty;
    Result refused;
    refused.setToMap("InputImg", &empty);
    ColorModelWrapper failing(new GrayscaleColorModel, "InputImg", "InputGS");
    WrapperBase::runStep(&failing, &refused);
    EXPECT_EQ(refused.getStatusFlag(), 1);
    EXPECT_EQ(refused.getStatusMsg(), "Error from 17ColorModelWrapper - Additional error info: "
                                      "19GrayscaleColorModel: input has zero cols");
    EXPECT_FALSE(refused.contains("InputGS"));

    // The input key is absent here too. A message about the null pointer, and not about the
    // missing key, shows that the model is checked before anything is read.
    Result noModel;
    ColorModelWrapper withoutModel(nullptr, "InputImg", "InputGS");
    WrapperBase::runStep(&withoutModel, &noModel);
    EXPECT_EQ(noModel.getStatusFlag(), 1);
    EXPECT_EQ(noModel.getStatusMsg(), "Error from 17ColorModelWrapper - Additional error info: Null pointer "
                                      "argument. Arithemtic operation can not be null.")
        << "the input is not read";
}

TEST(ThresholdWrapper, IdsCountedNamesAndOwnershipOfUnitAndHandler)
{
    EXPECT_EQ(ThresholdWrapper::getClassName(), "ThresholdWrapper");
    // Two classes are counted because the step owns both the threshold unit and the handler that
    // keeps its copy of the image.
    StepContract::expectIdAndCountsOf([] { return thresholdStep(100, 255); }, "16ThresholdWrapper", "ThresholdWrapper",
                                      {"Threshold", "ImageCopyHandler"});
}

TEST(ThresholdWrapper, ThresholdsAPrivateCopyAndStoresTheSameCopyEveryRun)
{
    ThresholdWrapper* step = thresholdStep(100, 255);
    RecordingLogSink log;
    const ImgOpenCV* firstCopy = nullptr;
    for (unsigned seed = 1; seed <= 3; ++seed) {
        // The height changes with each seed, 10, 11 and then 12 rows, so the one copy has to
        // follow a new size on every run.
        const cv::Mat pixels = RandomImage::uniform(9 + seed, 13, CV_8UC1, seed);
        ImgOpenCV grey(pixels);
        Result result;
        result.setToMap("InputGS", &grey);
        WrapperBase::runStep(step, &result);

        ASSERT_EQ(result.getStatusFlag(), 0) << result.getStatusMsg().toStdString();
        const ImgOpenCV* copy = imageAt(result, "InputT");
        ASSERT_NE(copy, nullptr);
        // A different address from the input's: the step must not threshold the caller's image in
        // place.
        EXPECT_NE(copy, &grey);
        EXPECT_TRUE(PixelCompare::samePixels(*copy->getDataConst(), naiveBinary(pixels, 100, 255)));
        EXPECT_TRUE(PixelCompare::samePixels(*grey.getDataConst(), pixels)) << "the input stays as it was";
        // The first round remembers the copy's address, and the later rounds must find the same
        // one.
        if (firstCopy == nullptr) {
            firstCopy = copy;
        }
        EXPECT_EQ(copy, firstCopy);
    }
    EXPECT_TRUE(log.problems().isEmpty());
    // Deleted only now, because the copies read in the loop live inside the step.
    delete step;
}

TEST(ThresholdWrapper, OverrideKeysSetTheUnitsValuesOnEveryRun)
{
    const cv::Mat pixels = RandomImage::uniform(20, 20, CV_8UC1, 11);
    ImgOpenCV grey(pixels);
    // The Result gets the addresses of these two ints, so they must outlive the runs, and
    // assigning to them is enough to change the next run.
    int threshold = 40;
    int maxVal = 77;
    Result result;
    result.setToMap("InputGS", &grey);
    result.setToMap("Thresh", &threshold);
    result.setToMap("MaxVal", &maxVal);
    ThresholdWrapper* step = thresholdStep(100, 255, "Thresh", "MaxVal");

    WrapperBase::runStep(step, &result);
    ASSERT_EQ(result.getStatusFlag(), 0) << result.getStatusMsg().toStdString();
    // The published 40 and 77 win over the 100 and 255 from the constructor: a pixel of 41 becomes
    // 77, one of 40 becomes 0.
    EXPECT_TRUE(PixelCompare::samePixels(*imageAt(result, "InputT")->getDataConst(), naiveBinary(pixels, 40, 77)));

    // Only the threshold changes and nothing is published again. The step must read the key anew
    // on each run, while maxVal stays at 77.
    threshold = 200;
    WrapperBase::runStep(step, &result);
    EXPECT_TRUE(PixelCompare::samePixels(*imageAt(result, "InputT")->getDataConst(), naiveBinary(pixels, 200, 77)));
    delete step;
}

namespace
{
// One way for a read to fail: prepare fills the Result, the two keys go to the step's constructor,
// and the run must end with exactly expectedMessage.
struct ReadCase
{
    const char* title;
    std::function<void(Result&)> prepare;
    const char* thresholdKey;
    const char* maxValKey;
    const char* expectedMessage;

    // GoogleTest finds this by argument-dependent lookup and prints the title instead of the raw
    // bytes of the struct.
    friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.title; }
};

class ThresholdWrapperReads : public testing::TestWithParam<ReadCase>
{
};

// At namespace scope because the Result keeps only addresses, and the captureless case functions
// need something that outlives them.
ImgOpenCV someGrey(cv::Mat(4, 4, CV_8UC1, cv::Scalar(150)));
int someInt = 10;

void withGrey(Result& r)
{
    r.setToMap("InputGS", &someGrey);
}
}

TEST_P(ThresholdWrapperReads, FailedReadStopsBeforeTheUnit)
{
    Result result;
    GetParam().prepare(result);
    ThresholdWrapper step(100, 255, Threshold::Binary, "InputGS", "InputT", GetParam().thresholdKey,
                          GetParam().maxValKey);
    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(result.getStatusFlag(), 1);
    EXPECT_EQ(result.getStatusMsg(), GetParam().expectedMessage);
    EXPECT_FALSE(result.contains("InputT"));
}

// A missing key and a key holding null both say "is NULL" and differ only in the text at the end.
// In the last case the input image and MaxVal are both missing while Thresh is present; the
// message names MaxVal, so reading goes on after the first failure and the last one is reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThresholdWrapperReads,
    testing::Values(
        ReadCase{"InputMissing", [](Result&) {}, "", "",
                 "I/O Error from 16ThresholdWrapper: InputGS is NULL - Additional error info: key missing"},
        ReadCase{"InputNull", [](Result& r) { r.setToMap("InputGS", nullptr); }, "", "",
                 "I/O Error from 16ThresholdWrapper: InputGS is NULL - Additional error info: NULL data pointer"},
        ReadCase{"ThresholdKeyAbsent", withGrey, "Thresh", "",
                 "I/O Error from 16ThresholdWrapper: Thresh is NULL - Additional error info: key missing"},
        ReadCase{"MaxValKeyAbsent", withGrey, "", "MaxVal",
                 "I/O Error from 16ThresholdWrapper: MaxVal is NULL - Additional error info: key missing"},
        ReadCase{"LastFailingReadNamed", [](Result& r) { r.setToMap("Thresh", &someInt); }, "Thresh", "MaxVal",
                 "I/O Error from 16ThresholdWrapper: MaxVal is NULL - Additional error info: key missing"}),
    NamedByTitle());

TEST(ThresholdWrapper, UnitFailureIsMappedAndStaysForLaterRuns)
{
    ThresholdWrapper step(100, 255, Threshold::Binary, "InputGS", "InputT", "", "");
    // Three channels where the unit wants one: the read succeeds and the unit itself refuses.
    ImgOpenCV colour(cv::Mat(4, 4, CV_8UC3, cv::Scalar(1, 2, 3)));
    Result first;
    first.setToMap("InputGS", &colour);
    WrapperBase::runStep(&step, &first);
    const QString message = "Error from 16ThresholdWrapper - Additional error info: 9Threshold: input has wrong "
                            "number of image channels(input has 3 channels instedOf 1 channels)";
    EXPECT_EQ(first.getStatusFlag(), 1);
    EXPECT_EQ(first.getStatusMsg(), message);
    EXPECT_FALSE(first.contains("InputT"));

    // The step never resets its unit, so a good image fails the same way.
    Result second;
    // The Result is new and the image has one channel, so the repeated message can only come from
    // the failure kept in the unit. A step that has failed this way needs replacing or a reset of
    // its unit before it can work again.
    second.setToMap("InputGS", &someGrey);
    WrapperBase::runStep(&step, &second);
    EXPECT_EQ(second.getStatusMsg(), message);
    EXPECT_FALSE(second.contains("InputT"));
}
