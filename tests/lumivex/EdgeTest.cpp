#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Edges/Canny.h"
#include "samples/CounterSnapshot.h"
#include "support/PixelCompare.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <memory>

using PixelCompare::samePixels;

namespace
{
const QString prefix = "5Canny: Error from Canny::getEdges(InputImageData input, cv::Mat **output): ";

// A black image whose right half has the grey level `step`: the L1 gradient
// of the 3 x 3 aperture across the step is 4 * step.
cv::Mat stepImage(int step, int rows = 24, int cols = 24)
{
    cv::Mat m(rows, cols, CV_8UC1, cv::Scalar(0));
    m.colRange(cols / 2, cols).setTo(step);
    return m;
}

// Shapes with edges in every direction.
cv::Mat shapes()
{
    cv::Mat m(60, 80, CV_8UC1, cv::Scalar(20));
    cv::circle(m, cv::Point(25, 30), 15, cv::Scalar(200), -1);
    cv::rectangle(m, cv::Rect(50, 10, 20, 40), cv::Scalar(120), -1);
    return m;
}

bool onlyZeroAnd255(const cv::Mat& m)
{
    return cv::countNonZero(m == 0) + cv::countNonZero(m == 255) == static_cast<int>(m.total());
}
}

TEST(Canny, StartsWithThresholdFiftyAndStoresAnyThreshold)
{
    Canny canny;
    EXPECT_EQ(canny.getStatus(), 0);
    EXPECT_EQ(canny.getStatusMessage(), "");
    EXPECT_EQ(canny.getThreshold(), 50);
    for (int threshold : {20, 0, -7}) {
        canny.setThreshold(threshold);
        EXPECT_EQ(canny.getThreshold(), threshold);
    }
    canny.reset();
    EXPECT_EQ(canny.getThreshold(), -7);
}

struct StepCase
{
    int step;
    int threshold;
    bool edges;

    friend void PrintTo(const StepCase& c, std::ostream* os) { *os << "step" << c.step << "_t" << c.threshold; }
};

class CannyThresholds : public testing::TestWithParam<StepCase>
{
};

// A straight step has one gradient along its whole length, so it is an edge
// exactly when that gradient exceeds the high threshold, three times the low.
TEST_P(CannyThresholds, AStepIsAnEdgeAboveThreeTimesTheThreshold)
{
    const StepCase c = GetParam();
    ImgOpenCV input(stepImage(c.step));
    Canny canny;
    canny.setThreshold(c.threshold);
    ImgOpenCV* edges = canny.getEdges(&input, nullptr);
    ASSERT_NE(edges, nullptr);
    const cv::Mat& m = *edges->getDataConst();
    EXPECT_EQ(m.type(), CV_8UC1);
    EXPECT_EQ(m.size(), input.getDataConst()->size());
    EXPECT_TRUE(onlyZeroAnd255(m));
    const int found = cv::countNonZero(m);
    if (c.edges) {
        // One line of edge pixels along the step, beside its columns.
        EXPECT_GE(found, m.rows - 2);
        cv::Mat outside = m.clone();
        outside.colRange(m.cols / 2 - 1, m.cols / 2 + 1).setTo(0);
        EXPECT_EQ(cv::countNonZero(outside), 0);
    } else {
        EXPECT_EQ(found, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Canny, CannyThresholds,
                         testing::Values(StepCase{40, 50, true},  // 160 > 150
                                         StepCase{37, 50, false}, // 148 < 150
                                         StepCase{13, 17, true},  // 52 > 51
                                         StepCase{13, 18, false}, // 52 < 54
                                         StepCase{13, 20, false}, // 52 < 60
                                         StepCase{16, 20, true},  // 64 > 60
                                         StepCase{0, 0, false}, StepCase{1, -5, true}));

TEST(Canny, ABlankImageHasNoEdgesAndTheInputIsNotChanged)
{
    Canny canny;
    ImgOpenCV blank(cv::Mat(30, 40, CV_8UC1, cv::Scalar(90)));
    EXPECT_EQ(cv::countNonZero(*canny.getEdges(&blank, nullptr)->getDataConst()), 0);

    const cv::Mat original = shapes();
    ImgOpenCV input(original.clone());
    const cv::Mat* matrix = input.getDataConst();
    ImgOpenCV* edges = canny.calculate(&input);
    EXPECT_GT(cv::countNonZero(*edges->getDataConst()), 0);
    EXPECT_TRUE(samePixels(*input.getDataConst(), original));
    EXPECT_EQ(input.getDataConst(), matrix);
}

TEST(Canny, BothCalculateFormsGiveTheEdgesOfGetEdges)
{
    ImgOpenCV input(shapes());
    cv::Mat maskPixels(60, 80, CV_8UC1, cv::Scalar(0));
    maskPixels.colRange(0, 40).setTo(255);
    ImgOpenCV mask(maskPixels);

    Canny direct;
    const cv::Mat plain = direct.getEdges(&input, nullptr)->getDataConst()->clone();
    const cv::Mat masked = direct.getEdges(&input, &mask)->getDataConst()->clone();

    Canny viaCalculate;
    iEdge* edge = &viaCalculate;
    EXPECT_TRUE(samePixels(*edge->calculate(&input)->getDataConst(), plain));
    EXPECT_TRUE(samePixels(*edge->calculate(&input, &mask)->getDataConst(), masked));
}

TEST(Canny, TheMaskKeepsTheEdgesUnderItsWhitePixels)
{
    ImgOpenCV input(shapes());
    Canny canny;
    const cv::Mat plain = canny.getEdges(&input, nullptr)->getDataConst()->clone();

    ImgOpenCV black(cv::Mat(60, 80, CV_8UC1, cv::Scalar(0)));
    EXPECT_EQ(cv::countNonZero(*canny.getEdges(&input, &black)->getDataConst()), 0);

    ImgOpenCV white(cv::Mat(60, 80, CV_8UC1, cv::Scalar(255)));
    EXPECT_TRUE(samePixels(*canny.getEdges(&input, &white)->getDataConst(), plain));

    cv::Mat halfPixels(60, 80, CV_8UC1, cv::Scalar(0));
    halfPixels.colRange(0, 40).setTo(255);
    ImgOpenCV half(halfPixels);
    cv::Mat expected;
    cv::bitwise_and(plain, halfPixels, expected);
    EXPECT_TRUE(samePixels(*canny.getEdges(&input, &half)->getDataConst(), expected));
    EXPECT_EQ(canny.getStatus(), 0);
}

TEST(Canny, EverySuccessfulCallRefillsTheSameOutput)
{
    Canny canny;
    ImgOpenCV first(shapes());
    ImgOpenCV second(stepImage(100, 30, 30));
    ImgOpenCV* a = canny.getEdges(&first, nullptr);
    const cv::Mat firstEdges = a->getDataConst()->clone();
    ImgOpenCV* b = canny.getEdges(&second, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(b->getDataConst()->size(), cv::Size(30, 30));
    EXPECT_FALSE(samePixels(*b->getDataConst(), firstEdges));
}

struct CheckCase
{
    const char* title;
    cv::Mat input;
    cv::Mat mask; // empty: no mask
    const char* text;

    friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.title; }
};

class CannyChecks : public testing::TestWithParam<CheckCase>
{
};

TEST_P(CannyChecks, FailWithTheirTextAndKeepThePreviousOutput)
{
    const CheckCase c = GetParam();
    Canny canny;
    ImgOpenCV good(shapes());
    ImgOpenCV* output = canny.getEdges(&good, nullptr);
    const cv::Mat before = output->getDataConst()->clone();

    ImgOpenCV input(c.input);
    ImgOpenCV mask(c.mask);
    EXPECT_EQ(canny.getEdges(&input, c.mask.empty() ? nullptr : &mask), nullptr);
    EXPECT_EQ(canny.getStatus(), 1);
    EXPECT_EQ(canny.getStatusMessage(), prefix + c.text);
    EXPECT_TRUE(samePixels(*output->getDataConst(), before));
}

INSTANTIATE_TEST_SUITE_P(
    Canny, CannyChecks,
    testing::Values(
        CheckCase{"ThreeChannels", cv::Mat(10, 10, CV_8UC3, cv::Scalar::all(0)), cv::Mat(),
                  "Wrong number of image channels"},
        CheckCase{"ImageBeforeMask", cv::Mat(10, 10, CV_8UC3, cv::Scalar::all(0)),
                  cv::Mat(10, 10, CV_8UC3, cv::Scalar::all(0)), "Wrong number of image channels"},
        CheckCase{"MaskChannels", cv::Mat(10, 10, CV_8UC1, cv::Scalar(0)),
                  cv::Mat(10, 10, CV_8UC3, cv::Scalar::all(255)), "Wrong number of mask channels"},
        CheckCase{"MaskOneRowMore", cv::Mat(10, 10, CV_8UC1, cv::Scalar(0)),
                  cv::Mat(11, 10, CV_8UC1, cv::Scalar(255)), "Wrong image and mask must have same size"},
        CheckCase{"MaskOneColumnMore", cv::Mat(10, 10, CV_8UC1, cv::Scalar(0)),
                  cv::Mat(10, 11, CV_8UC1, cv::Scalar(255)), "Wrong image and mask must have same size"}));

TEST(Canny, AFailedCallDoesNotBlockTheNextOne)
{
    Canny canny;
    ImgOpenCV colour(cv::Mat(10, 10, CV_8UC3, cv::Scalar::all(0)));
    EXPECT_EQ(canny.calculate(&colour), nullptr);
    const QString message = canny.getStatusMessage();

    ImgOpenCV good(shapes());
    ImgOpenCV* edges = canny.calculate(&good);
    ASSERT_NE(edges, nullptr);
    EXPECT_GT(cv::countNonZero(*edges->getDataConst()), 0);
    EXPECT_EQ(canny.getStatus(), 1);
    EXPECT_EQ(canny.getStatusMessage(), message);
    canny.reset();
    EXPECT_EQ(canny.getStatus(), 0);
}

// Inputs that OpenCV refuses fail like the checks instead of throwing.
TEST(Canny, MissingAndRefusedInputsFailWithoutThrowing)
{
    Canny canny;
    EXPECT_EQ(canny.getEdges(nullptr, nullptr), nullptr);
    EXPECT_EQ(canny.getStatusMessage(), prefix + "Input image is NULL");

    ImgOpenCV wide(cv::Mat(10, 10, CV_16UC1, cv::Scalar(300)));
    EXPECT_EQ(canny.getEdges(&wide, nullptr), nullptr);
    EXPECT_EQ(canny.getStatusMessage(),
              "5Canny: input has wrong type of image data(input has type=2 which Canny edge detection cannot take)");

    ImgOpenCV input(shapes());
    ImgOpenCV wideMask(cv::Mat(60, 80, CV_16UC1, cv::Scalar(255)));
    EXPECT_EQ(canny.getEdges(&input, &wideMask), nullptr);
    EXPECT_EQ(canny.getStatusMessage(),
              "5Canny: mask has wrong type of image data(mask has type=2 which edge masking cannot take)");

    // An empty image has no edges.
    ImgOpenCV empty;
    ImgOpenCV* edges = canny.getEdges(&empty, nullptr);
    ASSERT_NE(edges, nullptr);
    EXPECT_TRUE(edges->getDataConst()->empty());
}

TEST(Canny, IsCountedAndDeletedWithItsOutputThroughItsInterface)
{
    CounterSnapshot counts;
    iEdge* edge = new Canny;
    EXPECT_EQ(counts.changes().value("Canny"), 1);
    EXPECT_EQ(counts.changes().value("ImgOpenCV"), 1);
    EXPECT_EQ(edge->getUnit(), static_cast<Unit*>(static_cast<Canny*>(edge)));
    // The edge step reaches the status through the unit's status face.
    EXPECT_EQ(dynamic_cast<iUnit*>(edge), static_cast<iUnit*>(edge->getUnit()));
    EXPECT_TRUE(edge->getUnit()->getStatusMessage().isEmpty());
    ImgOpenCV input(shapes());
    EXPECT_NE(edge->getEdges(&input, nullptr), nullptr);
    delete edge;

    Unit* unit = new Canny;
    delete unit;
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}
