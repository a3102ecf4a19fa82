#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Data/Vector.h"
#include "lumivex/Drawing/Line.h"
#include "lumivex/Features/LineEndDetector.h"
#include "stagewell/Base/Result.h"
#include "stagewell/Models/DynamicDrawWrapper.h"
#include "stagewell/Models/PointDetectorWrapper.h"
#include "support/PixelCompare.h"
#include "support/RecordingLogSink.h"
#include "support/StepContract.h"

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
    cv::Mat m = cv::Mat::zeros(5, 7, CV_8UC1);
    m.row(2).colRange(1, 5).setTo(255);
    return m;
}

// The inputs of both steps, as a pipeline publishes them.
struct DrawingValues
{
    ImgOpenCV image;
    ImgOpenCV binary;
    Line line{cv::Point(1, 1), cv::Point(6, 8), white, 1};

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

DrawingValues& shared()
{
    static DrawingValues values;
    return values;
}

void publishFresh(Result& result)
{
    shared().reset();
    shared().publish(result);
}

void expectFresh()
{
    EXPECT_TRUE(samePixels(*shared().image.getDataConst(), dark()));
    EXPECT_TRUE(samePixels(*shared().binary.getDataConst(), bar()));
}

class DrawingStepContract : public testing::TestWithParam<StepContract>
{
};

std::vector<cv::Point> listed(const Vector<cv::Point>* points)
{
    std::vector<cv::Point> out;
    for (std::size_t i = 0; i < points->size(); ++i) {
        out.push_back(points->at(i));
    }
    return out;
}
}

TEST_P(DrawingStepContract, IdAndCounts)
{
    GetParam().expectIdAndCounts();
}

TEST_P(DrawingStepContract, RefusedRunsChangeNothing)
{
    GetParam().expectRefusedRuns();
}

INSTANTIATE_TEST_SUITE_P(
    Steps, DrawingStepContract,
    testing::Values(StepContract{"DynamicDraw", "DynamicDrawWrapper", "DynamicDrawWrapper", "DynamicDraw",
                                 {"Image", "Model"}, {"Drawn"},
                                 [] { return new DynamicDrawWrapper("Image", "Model", "Drawn"); }, publishFresh,
                                 expectFresh},
                    StepContract{"PointDetector", "PointDetectorWrapper", "PointDetectorWrapper", "LineEndDetector",
                                 {"Binary"}, {"Ends"},
                                 [] { return new PointDetectorWrapper(new LineEndDetector(100), "Binary", "Ends"); },
                                 publishFresh, expectFresh}),
    [](const testing::TestParamInfo<StepContract>& info) { return std::string(info.param.title); });

TEST(DynamicDrawWrapper, StoresADrawnCopyAndLeavesTheImageAlone)
{
    DynamicDrawWrapper step("Image", "Model", "Drawn");
    Result result;
    publishFresh(result);
    WrapperBase::runStep(&step, &result);
    ASSERT_EQ(result.getStatusFlag(), 0) << result.getStatusMsg().toStdString();
    const auto* drawn = static_cast<ImgOpenCV*>(result.getFromMap("Drawn"));
    ASSERT_NE(drawn, nullptr);
    cv::Mat expected = dark();
    cv::line(expected, cv::Point(1, 1), cv::Point(6, 8), white, 1, cv::LINE_8);
    EXPECT_TRUE(samePixels(*drawn->getDataConst(), expected));
    expectFresh();

    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(result.getFromMap("Drawn"), drawn) << "the unit's own copy, stored again";
}

TEST(DynamicDrawWrapper, AModelFaultFailsThisRunAndEveryLaterOne)
{
    const RecordingLogSink quiet;
    DynamicDrawWrapper step("Image", "Model", "Drawn");
    Line outside(cv::Point(0, 0), cv::Point(8, 0), white, 1);
    const QString expected = "Error from DynamicDrawWrapper - Additional error info: UNDEFINED "
                             "location(use macro UNIT_CONSTRUCT_STRING): Line second point horizontal axis (8) "
                             "coords out of range (0 - 8)";
    Result failing;
    publishFresh(failing);
    failing.setToMap("Model", &outside);
    WrapperBase::runStep(&step, &failing);
    EXPECT_EQ(failing.getStatusFlag(), 1);
    EXPECT_EQ(failing.getStatusMsg(), expected);
    EXPECT_FALSE(failing.contains("Drawn"));

    // The unit is never reset: a good model draws, yet the run fails.
    Result later;
    publishFresh(later);
    WrapperBase::runStep(&step, &later);
    EXPECT_EQ(later.getStatusFlag(), 1);
    EXPECT_EQ(later.getStatusMsg(), expected);
    EXPECT_FALSE(later.contains("Drawn"));
}

TEST(PointDetectorWrapper, StoresTheDetectorsListOfEnds)
{
    PointDetectorWrapper step(new LineEndDetector(100), "Binary", "Ends");
    Result result;
    publishFresh(result);
    WrapperBase::runStep(&step, &result);
    ASSERT_EQ(result.getStatusFlag(), 0) << result.getStatusMsg().toStdString();
    const auto* ends = static_cast<Vector<cv::Point>*>(result.getFromMap("Ends"));
    ASSERT_NE(ends, nullptr);
    EXPECT_EQ(listed(ends), (std::vector<cv::Point>{{1, 2}, {4, 2}}));

    shared().binary.setImg(dark());
    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(result.getStatusFlag(), 0) << "a three-channel image has no line pixels";
    EXPECT_EQ(result.getFromMap("Ends"), ends);
    EXPECT_EQ(ends->size(), 0u);
}

TEST(PointDetectorWrapper, UnitStatusOneFailsTheRunAndStoresNothing)
{
    const RecordingLogSink quiet;
    auto* detector = new LineEndDetector(100);
    detector->setStatusMessage(UnitStatusError, "set by a host");
    PointDetectorWrapper step(detector, "Binary", "Ends");
    Result result;
    publishFresh(result);
    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(result.getStatusFlag(), 1);
    EXPECT_EQ(result.getStatusMsg(),
              "Error from PointDetectorWrapper - Additional error info: 15LineEndDetector: set by a host");
    EXPECT_FALSE(result.contains("Ends"));
}

TEST(PointDetectorWrapper, NullDetectorFailsEveryRun)
{
    const RecordingLogSink quiet;
    PointDetectorWrapper step(nullptr, "Binary", "Ends");
    Result result;
    publishFresh(result);
    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(result.getStatusFlag(), 1);
    EXPECT_EQ(result.getStatusMsg(), "Error from PointDetectorWrapper - Additional error info: Null pointer "
                                     "argument. Arithemtic operation can not be null.");
}
