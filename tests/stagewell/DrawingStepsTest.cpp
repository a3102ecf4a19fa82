/*
 * Runs the drawing step and the point detector step on tiny images and checks what they store in
 * the Result. DrawingValues holds the shared inputs: Fresh renews and publishes them, runStep lets
 * a step read them, and expectFresh confirms that their pixels were not touched. The steps keep
 * their output object between runs, and the drawing step also keeps its unit's error, so several
 * tests run one step twice.
 */
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Data/Vector.h"
#include "lumivex/Drawing/Line.h"
#include "lumivex/Features/LineEndDetector.h"
#include "stagewell/Base/Result.h"
#include "stagewell/Models/DynamicDrawWrapper.h"
#include "stagewell/Models/PointDetectorWrapper.h"
#include "support/ContractValues.h"
#include "support/PixelCompare.h"
#include "support/RecordingLogSink.h"
#include "support/StepContract.h"
#include "support/StoredImage.h"
#include "support/VectorItems.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <string>
#include <vector>

using PixelCompare::samePixels;

namespace
{
const cv::Scalar white(255, 255, 255);

cv::Mat dark()
{
    return cv::Mat(10, 8, CV_8UC3, cv::Scalar(30, 30, 30));
}

// A short bar: its two ends are the line ends.
cv::Mat bar()
{
    // The end of colRange is excluded, so the bar covers columns 1 to 4 of row 2. Its ends as (x,
    // y) points are (1, 2) and (4, 2), which the detector test expects.
    cv::Mat m = cv::Mat::zeros(5, 7, CV_8UC1);
    m.row(2).colRange(1, 5).setTo(255);
    return m;
}

// The inputs of both steps, as a pipeline publishes them.
struct DrawingValues
{
    // The Result is given the addresses of these members, so they have to outlive every Result
    // they are published into.
    ImgOpenCV image;
    ImgOpenCV binary;
    Line line{cv::Point(1, 1), cv::Point(6, 8), white, 1};

    // Restores the two images only. The line is left as it was built, so a test that needs another
    // model publishes its own object instead of changing this one.
    void reset()
    {
        image.setImg(dark());
        binary.setImg(bar());
    }

    void publish(Result& result)
    {
        result.setToMap("Image", &image);
        result.setToMap("Model", &line);
        result.setToMap("Binary", &binary);
    }
};

using Fresh = ContractValues<DrawingValues>;

// Compares with newly built images, so a step that drew into its input would show up here even if
// its output were right.
void expectFresh()
{
    EXPECT_TRUE(samePixels(*Fresh::values().image.getDataConst(), dark()));
    EXPECT_TRUE(samePixels(*Fresh::values().binary.getDataConst(), bar()));
}

}

STEP_CONTRACT_TESTS(
    DrawingStepContract,
    StepContract{"DynamicDraw", "DynamicDrawWrapper", "DynamicDrawWrapper", "DynamicDraw", {"Image", "Model"},
                 {"Drawn"}, [] { return new DynamicDrawWrapper("Image", "Model", "Drawn"); }, Fresh::publishFresh,
                 expectFresh},
    StepContract{"PointDetector", "PointDetectorWrapper", "PointDetectorWrapper", "LineEndDetector", {"Binary"},
                 {"Ends"}, [] { return new PointDetectorWrapper(new LineEndDetector(100), "Binary", "Ends"); },
                 Fresh::publishFresh, expectFresh});

TEST(DynamicDrawWrapper, StoresADrawnCopyAndLeavesTheImageAlone)
{
    DynamicDrawWrapper step("Image", "Model", "Drawn");
    Result result;
    Fresh::publishFresh(result);
    WrapperBase::runStep(&step, &result);
    ASSERT_EQ(result.getStatusFlag(), 0) << result.getStatusMsg().toStdString();
    // The reference is drawn by OpenCV directly on a new background, with the model's own points,
    // colour and thickness.
    cv::Mat expected = dark();
    cv::line(expected, cv::Point(1, 1), cv::Point(6, 8), white, 1, cv::LINE_8);
    EXPECT_TRUE(samePixels(StoredImage::pixels(result, "Drawn"), expected));
    expectFresh();

    // Only the address is compared. The second run stores the same object again, so anyone who
    // keeps this pointer is looking at the output of the latest run, not at a separate drawing.
    const void* drawn = result.getFromMap("Drawn");
    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(result.getFromMap("Drawn"), drawn) << "the unit's own copy, stored again";
}

TEST(DynamicDrawWrapper, AModelFaultFailsThisRunAndEveryLaterOne)
{
    const RecordingLogSink quiet;
    DynamicDrawWrapper step("Image", "Model", "Drawn");
    // The image is 8 pixels wide, so its columns are 0 to 7 and x = 8 is the first one outside.
    // The message prints the width itself as the upper end of the range.
    Line outside(cv::Point(0, 0), cv::Point(8, 0), white, 1);
    const QString expected = "Error from DynamicDrawWrapper - Additional error info: UNDEFINED "
                             "location(use macro UNIT_CONSTRUCT_STRING): Line second point horizontal axis (8) "
                             "coords out of range (0 - 8)";
    Result failing;
    Fresh::publishFresh(failing);
    // Has to follow publishFresh, which would otherwise put the good model back under the key.
    failing.setToMap("Model", &outside);
    WrapperBase::runStep(&step, &failing);
    EXPECT_EQ(failing.getStatusFlag(), 1);
    EXPECT_EQ(failing.getStatusMsg(), expected);
    EXPECT_FALSE(failing.contains("Drawn"));

    // The unit is never reset: a good model draws, yet the run fails.
    Result later;
    Fresh::publishFresh(later);
    WrapperBase::runStep(&step, &later);
    EXPECT_EQ(later.getStatusFlag(), 1);
    EXPECT_EQ(later.getStatusMsg(), expected);
    EXPECT_FALSE(later.contains("Drawn"));
}

TEST(PointDetectorWrapper, StoresTheDetectorsListOfEnds)
{
    PointDetectorWrapper step(new LineEndDetector(100), "Binary", "Ends");
    Result result;
    Fresh::publishFresh(result);
    WrapperBase::runStep(&step, &result);
    ASSERT_EQ(result.getStatusFlag(), 0) << result.getStatusMsg().toStdString();
    // The stored pointer is untyped, so the cast must name exactly the list type that the detector
    // fills.
    const auto* ends = static_cast<Vector<cv::Point>*>(result.getFromMap("Ends"));
    ASSERT_NE(ends, nullptr);
    EXPECT_EQ(VectorItems::of(*ends), (std::vector<cv::Point>{{1, 2}, {4, 2}}));

    // The Result already holds the address of binary, so changing its pixels is enough and nothing
    // is published again. The run refills the same list, which is why ends stays usable and now
    // has size 0.
    Fresh::values().binary.setImg(dark());
    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(result.getStatusFlag(), 0) << "a three-channel image has no line pixels";
    EXPECT_EQ(result.getFromMap("Ends"), ends);
    EXPECT_EQ(ends->size(), 0u);
}

TEST(PointDetectorWrapper, UnitStatusOneFailsTheRunAndStoresNothing)
{
    const RecordingLogSink quiet;
    auto* detector = new LineEndDetector(100);
    // Set before the first run. The input image is a good one, so the failure can only come from
    // the status the detector already carries.
    detector->setStatusMessage(UnitStatusError, "set by a host");
    PointDetectorWrapper step(detector, "Binary", "Ends");
    Result result;
    Fresh::publishFresh(result);
    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(result.getStatusFlag(), 1);
    EXPECT_EQ(result.getStatusMsg(),
              "Error from PointDetectorWrapper - Additional error info: 15LineEndDetector: set by a host");
    EXPECT_FALSE(result.contains("Ends"));
}

TEST(PointDetectorWrapper, NullDetectorFailsEveryRun)
{
    const RecordingLogSink quiet;
    // A null detector is accepted by the constructor; the error reaches the Result when the step
    // is run.
    PointDetectorWrapper step(nullptr, "Binary", "Ends");
    Result result;
    Fresh::publishFresh(result);
    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(result.getStatusFlag(), 1);
    EXPECT_EQ(result.getStatusMsg(), "Error from PointDetectorWrapper - Additional error info: Null pointer "
                                     "argument. Arithemtic operation can not be null.");
}
