/*
 * Checks the edge step, which reads an image and, if asked, a mask and a threshold from the
 * Result, calls its detector and stores the returned image. Runs with a real Canny are compared
 * with cannyAt, which calls a separate detector directly. ScriptedEdge takes Canny's place where
 * the subject is how the detector's image and status are carried into the Result. Some tests keep
 * a raw pointer to the detector they hand over, which they may use only while the step is alive.
 */
#include "lumivex/Base/UnitFrame.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Edges/Canny.h"
#include "lumivex/Edges/iEdge.h"
#include "stagewell/Base/Result.h"
#include "stagewell/Models/EdgeWrapper.h"
#include "support/NamedByTitle.h"
#include "support/PixelCompare.h"
#include "support/StepContract.h"
#include "support/StoredImage.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <string>

namespace
{
// A grey image with edges in every direction.
cv::Mat shapes()
{
    // The circle spans columns 6 to 30 and the rectangle columns 34 to 43. A mask that ends at
    // column 24 therefore cuts through the circle and leaves the rectangle out, so its effect on
    // the edges can be seen.
    cv::Mat m(40, 50, CV_8UC1, cv::Scalar(20));
    cv::circle(m, cv::Point(18, 20), 12, cv::Scalar(200), -1);
    cv::rectangle(m, cv::Rect(34, 6, 10, 28), cv::Scalar(90), -1);
    return m;
}

// The edges a fresh Canny gives at a threshold.
cv::Mat cannyAt(const cv::Mat& image, int threshold, const cv::Mat& mask = cv::Mat())
{
    Canny canny;
    canny.setThreshold(threshold);
    ImgOpenCV input(image);
    ImgOpenCV maskImage(mask);
    // An empty mask is passed as a null pointer, as the step does without a second image. The
    // clone is needed because the returned image belongs to the local detector, which is gone when
    // this function returns.
    return canny.getEdges(&input, mask.empty() ? nullptr : &maskImage)->getDataConst()->clone();
}

// A detector whose result and status are set by the test.
class ScriptedEdge : public UnitFrame<iEdge>
{
    INSTANCE_COUNTED

public:
    // The name passed to the base comes back as the prefix of the detector's message in the
    // mapping cases.
    ScriptedEdge(int status, bool givesImage)
        : UnitFrame<iEdge>("12ScriptedEdge"), status(status), givesImage(givesImage)
    {
    }
    ImgOpenCV* calculate(ImgOpenCV* input) override { return getEdges(input, nullptr); }
    ImgOpenCV* calculate(ImgOpenCV* input, ImgOpenCV* mask) override { return getEdges(input, mask); }
    int getThreshold() const override { return 0; }
    void setThreshold(int) override {}
    ImgOpenCV* getEdges(ImgOpenCV*, ImgOpenCV* mask) override
    {
        lastMask = mask;
        // The status is set independently of the returned image, so a test can script any pairing,
        // even an error together with an image.
        if (status != UnitStatusOk) {
            setStatusMessage(status, "scripted");
        }
        return givesImage ? &image : nullptr;
    }

    // A member, so that a test can compare its address with the pointer stored in the Result.
    ImgOpenCV image;
    ImgOpenCV* lastMask = nullptr;

private:
    int status;
    bool givesImage;
};

ImgOpenCV someImage(shapes());
}

TEST(EdgeWrapper, IdCountedNameAndOwnershipOfTheDetector)
{
    EXPECT_EQ(EdgeWrapper::getClassName(), "EdgeWrapper");
    // The counter list names Canny as well, because the detector created for the step has to
    // disappear together with it.
    StepContract::expectIdAndCountsOf([] { return new EdgeWrapper(new Canny, false, "In", "", "", "Edges"); },
                                      "EdgeWrapper", "EdgeWrapper", {"Canny"});
}

TEST(EdgeWrapper, WithoutSecondImageTheSecondKeyIsNotLookedAt)
{
    // The mask key is given but not stored. If the step looked it up although the flag is false,
    // the read would fail the run. With no threshold key, Canny works at its starting value of 50,
    // which the reference uses too.
    EdgeWrapper step(new Canny, false, "In", "AbsentMask", "", "Edges");
    Result result;
    result.setToMap("In", &someImage);
    WrapperBase::runStep(&step, &result);
    ASSERT_EQ(result.getStatusFlag(), 0) << result.getStatusMsg().toStdString();
    EXPECT_TRUE(PixelCompare::samePixels(StoredImage::pixels(result, "Edges"), cannyAt(shapes(), 50)));
    const void* first = result.getFromMap("Edges");
    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(result.getFromMap("Edges"), first) << "the detector's own image, stored again";
}

TEST(EdgeWrapper, SecondImageIsPassedAsTheMask)
{
    cv::Mat maskPixels(40, 50, CV_8UC1, cv::Scalar(0));
    // Columns 0 to 24 are set, which is the left half of the 50 columns.
    maskPixels.colRange(0, 25).setTo(255);
    ImgOpenCV mask(maskPixels);
    EdgeWrapper step(new Canny, true, "In", "Mask", "", "Edges");
    Result result;
    result.setToMap("In", &someImage);
    result.setToMap("Mask", &mask);
    WrapperBase::runStep(&step, &result);
    ASSERT_EQ(result.getStatusFlag(), 0) << result.getStatusMsg().toStdString();
    EXPECT_TRUE(PixelCompare::samePixels(StoredImage::pixels(result, "Edges"), cannyAt(shapes(), 50, maskPixels)));
}

TEST(EdgeWrapper, ThresholdKeyIsReadBeforeEveryCallAndKeptWhenAbsent)
{
    // Kept so that the threshold can be read back from the detector after each run; the step still
    // owns it.
    Canny* canny = new Canny;
    EdgeWrapper step(canny, false, "In", "", "Thresh", "Edges");
    int threshold = 50;
    Result result;
    result.setToMap("In", &someImage);
    result.setToMap("Thresh", &threshold);
    // The Result holds the address of threshold, so assigning to it changes what the next run
    // reads without storing it again. The first value equals Canny's starting value; 48 and 20
    // prove that later changes arrive.
    for (int value : {50, 48, 20}) {
        threshold = value;
        WrapperBase::runStep(&step, &result);
        ASSERT_EQ(result.getStatusFlag(), 0);
        EXPECT_EQ(canny->getThreshold(), value);
        EXPECT_TRUE(PixelCompare::samePixels(StoredImage::pixels(result, "Edges"), cannyAt(shapes(), value))) << value;
    }

    Result withoutThreshold;
    withoutThreshold.setToMap("In", &someImage);
    WrapperBase::runStep(&step, &withoutThreshold);
    EXPECT_EQ(withoutThreshold.getStatusFlag(), 1);
    EXPECT_EQ(withoutThreshold.getStatusMsg(),
              "I/O Error from EdgeWrapper: Thresh is NULL - Additional error info: key missing");
    // 20 is the last value of the loop above: a run that cannot read the key leaves the detector
    // at its previous threshold.
    EXPECT_EQ(canny->getThreshold(), 20);
    EXPECT_FALSE(withoutThreshold.contains("Edges"));
}

TEST(EdgeWrapper, FixedThresholdIsSetOnceAtConstruction)
{
    Canny* canny = new Canny;
    // An int in the place of the key selects the constructor with a fixed threshold. It is checked
    // before any run, since no run is needed to set it.
    EdgeWrapper step(canny, false, "In", "", 30, "Edges");
    EXPECT_EQ(step.getID(), "EdgeWrapper");
    EXPECT_EQ(canny->getThreshold(), 30);
    Result result;
    result.setToMap("In", &someImage);
    WrapperBase::runStep(&step, &result);
    ASSERT_EQ(result.getStatusFlag(), 0) << result.getStatusMsg().toStdString();
    EXPECT_TRUE(PixelCompare::samePixels(StoredImage::pixels(result, "Edges"), cannyAt(shapes(), 30)));
}

TEST(EdgeWrapper, FailedReadsLeaveTheDetectorUncalledAndNameTheLastKey)
{
    Canny* canny = new Canny;
    EdgeWrapper step(canny, true, "In", "Mask", "Thresh", "Edges");
    // Neither "In" nor "Mask" is stored, while "Thresh" is. The message names Mask, the later of
    // the two failed reads, and the threshold of 12 must not reach the detector, which stays at
    // 50.
    Result result;
    int threshold = 12;
    result.setToMap("Thresh", &threshold);
    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(result.getStatusFlag(), 1);
    EXPECT_EQ(result.getStatusMsg(), "I/O Error from EdgeWrapper: Mask is NULL - Additional error info: key missing");
    EXPECT_EQ(canny->getThreshold(), 50) << "a threshold read in a failed run is not set";
    EXPECT_FALSE(result.contains("Edges"));
}

TEST(EdgeWrapper, CannyFailureGivesItsMessage)
{
    // Canny refuses three channels. The step then puts its own prefix in front of the detector's
    // id and message.
    ImgOpenCV colour(cv::Mat(8, 8, CV_8UC3, cv::Scalar(0)));
    EdgeWrapper step(new Canny, false, "In", "", "", "Edges");
    Result result;
    result.setToMap("In", &colour);
    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(result.getStatusFlag(), 1);
    EXPECT_EQ(result.getStatusMsg(), "Error from EdgeWrapper - Additional error info: 5Canny: Error from "
                                     "Canny::getEdges(InputImageData input, cv::Mat **output): Wrong number of "
                                     "image channels");
    EXPECT_FALSE(result.contains("Edges"));
}

namespace
{
struct MappingCase
{
    const char* title;
    int detectorStatus;
    bool givesImage;
    int expectedFlag;
    const char* expectedMessage;

    friend void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.title; }
};

class EdgeWrapperMapping : public testing::TestWithParam<MappingCase>
{
};
}

// The step looks at the detector's result first: only a missing image is a
// failure, and then the detector's status goes into the flag as it is.
TEST_P(EdgeWrapperMapping, ResultDecidesStatusIsCopied)
{
    ScriptedEdge* detector = new ScriptedEdge(GetParam().detectorStatus, GetParam().givesImage);
    EdgeWrapper step(detector, false, "In", "", "", "Edges");
    Result result;
    result.setToMap("In", &someImage);
    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(detector->lastMask, nullptr);
    EXPECT_EQ(result.getStatusFlag(), GetParam().expectedFlag);
    EXPECT_EQ(result.getStatusMsg(), GetParam().expectedMessage);
    EXPECT_EQ(result.getFromMap("Edges"), GetParam().givesImage ? &detector->image : nullptr);
    // getFromMap also gives null for an absent key, so this check is what tells "nothing stored"
    // from "a null pointer stored".
    EXPECT_EQ(result.contains("Edges"), GetParam().givesImage);
}

// With an image, status 1 is ignored: the flag stays 0 and the message empty. Without one, the
// status becomes the flag, so 1 gives 1 and 2 gives 2. Status 0 without an image keeps the flag at
// 0, yet the message is still written, without a detector part.
INSTANTIATE_TEST_SUITE_P(
    Cases, EdgeWrapperMapping,
    testing::Values(
        MappingCase{"ImageStored", 0, true, 0, ""},
        MappingCase{"ImageStoredDespiteStatusOne", 1, true, 0, ""},
        MappingCase{"NullWithStatusOne", 1, false, 1, "Error from EdgeWrapper - Additional error info: "
                                                      "12ScriptedEdge: scripted"},
        MappingCase{"NullWithStatusTwoStops", 2, false, 2, "Error from EdgeWrapper - Additional error info: "
                                                           "12ScriptedEdge: scripted"},
        MappingCase{"NullWithStatusZeroLeavesFlagZero", 0, false, 0, "Error from EdgeWrapper"}),
    NamedByTitle());
