/*
 * Tests the edge detectors Canny, Laplace and Sobel against results worked out from OpenCV calls
 * or by hand. A call takes an image and an optional mask, and returns an image that the detector
 * owns and refills on the next successful call, so results kept across calls have to be cloned. A
 * call that fails its checks returns null, sets the status and leaves the earlier output alone.
 * The status stays until reset without blocking later calls. Rules shared by Laplace and Sobel are
 * tested through iEdge, with factories as parameters.
 */
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Edges/Canny.h"
#include "lumivex/Edges/Laplace.h"
#include "lumivex/Edges/Sobel.h"
#include "samples/CounterSnapshot.h"
#include "support/NamedByTitle.h"
#include "support/PixelCompare.h"
#include "support/QtMessageRecorder.h"
#include "support/RandomImage.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <functional>
#include <memory>

using PixelCompare::samePixels;

namespace
{
// Precedes the texts of Canny's own checks. Refusals coming from OpenCV carry just the unit name
// and then name the step that refused.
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
    // The disc covers columns 10 to 40 and the rectangle 50 to 69. A mask over columns 0 to 39
    // thus keeps nearly all of the disc's edge and drops the rectangle's.
    cv::Mat m(60, 80, CV_8UC1, cv::Scalar(20));
    cv::circle(m, cv::Point(25, 30), 15, cv::Scalar(200), -1);
    cv::rectangle(m, cv::Rect(50, 10, 20, 40), cv::Scalar(120), -1);
    return m;
}

bool onlyZeroAnd255(const cv::Mat& m)
{
    // The comparisons give masks of 255 where they hold, so the two counts add up to the pixel
    // total just when no other value occurs. countNonZero needs a single channel, which holds for
    // the detectors' output.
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
    // reset() clears the status but leaves the threshold as it was set.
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
    // Refers to the detector's own output, so it describes this result until the next call refills
    // it.
    const cv::Mat& m = *edges->getDataConst();
    EXPECT_EQ(m.type(), CV_8UC1);
    EXPECT_EQ(m.size(), input.getDataConst()->size());
    EXPECT_TRUE(onlyZeroAnd255(m));
    const int found = cv::countNonZero(m);
    if (c.edges) {
        // One line of edge pixels along the step, beside its columns.
        EXPECT_GE(found, m.rows - 2);
        cv::Mat outside = m.clone();
        // Clears columns 11 and 12, the last dark and first bright one of 24; an edge pixel left
        // after that would lie away from the step.
        outside.colRange(m.cols / 2 - 1, m.cols / 2 + 1).setTo(0);
        EXPECT_EQ(cv::countNonZero(outside), 0);
    } else {
        EXPECT_EQ(found, 0);
    }
}

// The last two cases leave the positive range. With 0 and 0 the gradient does not exceed the
// threshold, and with step 1 and threshold -5 the gradient 4 exceeds -15. The flat parts stay free
// of edges even then, because a zero gradient among zeros is no local maximum.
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
    // The same matrix object must still be in place, so the detector may neither edit nor replace
    // it.
    EXPECT_EQ(input.getDataConst(), matrix);
}

TEST(Canny, BothCalculateFormsGiveTheEdgesOfGetEdges)
{
    ImgOpenCV input(shapes());
    cv::Mat maskPixels(60, 80, CV_8UC1, cv::Scalar(0));
    maskPixels.colRange(0, 40).setTo(255);
    ImgOpenCV mask(maskPixels);

    Canny direct;
    // Without the clone the next call on the same detector would overwrite this result, since its
    // output is reused.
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
    // Edges are found on the whole image and masked afterwards, so the result equals the plain
    // edges and the mask combined bit by bit; 255 and 255 stay 255.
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
    // The output object stays the same while its size follows the input, here from 60 x 80 to 30 x
    // 30.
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
    // A first success gives the output some content, so that the failure below has something it
    // could damage.
    ImgOpenCV* output = canny.getEdges(&good, nullptr);
    const cv::Mat before = output->getDataConst()->clone();

    ImgOpenCV input(c.input);
    ImgOpenCV mask(c.mask);
    // An empty matrix in the table stands for no mask and is passed as a null pointer, which the
    // detector takes as unmasked.
    EXPECT_EQ(canny.getEdges(&input, c.mask.empty() ? nullptr : &mask), nullptr);
    EXPECT_EQ(canny.getStatus(), 1);
    EXPECT_EQ(canny.getStatusMessage(), prefix + c.text);
    EXPECT_TRUE(samePixels(*output->getDataConst(), before));
}

// Where image and mask are both wrong the image's text is expected, so the image is checked first.
// A single extra row or column in the mask is enough for a refusal; it is not cropped.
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
    // Works without a reset() in between, in contrast to Img2ImgDrawConverter, which refuses while
    // its status is set.
    ImgOpenCV* edges = canny.calculate(&good);
    ASSERT_NE(edges, nullptr);
    EXPECT_GT(cv::countNonZero(*edges->getDataConst()), 0);
    // Success does not clear the earlier status, so a caller has to go by the returned pointer to
    // judge this call.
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

    // One channel of 16 bits passes the detector's channel check, and the depth is then rejected
    // by cv::Canny. Type 2 is CV_16UC1.
    ImgOpenCV wide(cv::Mat(10, 10, CV_16UC1, cv::Scalar(300)));
    // No reset() comes between the failures: a later one replaces the message of the one before.
    EXPECT_EQ(canny.getEdges(&wide, nullptr), nullptr);
    EXPECT_EQ(canny.getStatusMessage(),
              "5Canny: input was refused by Canny edge detection (input has type=2): Assertion failed: _src.depth() == "
              "CV_8U");

    ImgOpenCV input(shapes());
    // Channels and size are right, so this mask gets past the checks and fails in the masking,
    // after the edges were found.
    ImgOpenCV wideMask(cv::Mat(60, 80, CV_16UC1, cv::Scalar(255)));
    EXPECT_EQ(canny.getEdges(&input, &wideMask), nullptr);
    EXPECT_EQ(canny.getStatusMessage(),
              "5Canny: mask was refused by edge masking (mask has type=2): Sizes of input arguments do not match: "
              "The operation is neither 'array op array' (where arrays have the same size and type), nor 'array op "
              "scalar', nor 'scalar op array'");

    // An empty image has no edges.
    ImgOpenCV empty;
    // An empty image counts as success: the result is an empty matrix and not a null pointer.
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
    // Deleting through iEdge here and through Unit further down needs a virtual destructor in both
    // bases.
    delete edge;

    Unit* unit = new Canny;
    delete unit;
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}

namespace
{
// A row whose left part is 0 and right part `step`: with the 1-wide kernel
// the x gradient at the step is `step` exactly.
cv::Mat rowStep(int step)
{
    // The 1-wide kernel subtracts the left neighbour from the right one: at column 4 this is step
    // - 0, while column 1 has zeros on both sides.
    cv::Mat m(5, 8, CV_8UC1, cv::Scalar(0));
    m.colRange(4, 8).setTo(step);
    return m;
}
}

struct LaplaceCase
{
    const char* title;
    // Depth of the second derivative before it becomes 8 bits; -1 takes the depth of the input.
    int ddepth;
    int ksize;
    double scale;
    // Added before the absolute value is taken, so a response of 0 with delta -3 ends as 3.
    double delta;
    int borderType;

    friend void PrintTo(const LaplaceCase& c, std::ostream* os) { *os << c.title; }
};

class LaplaceAgainstOpenCV : public testing::TestWithParam<LaplaceCase>
{
};

// Whatever the depth of the second derivative, the result is its absolute
// value rounded and capped at 255.
TEST_P(LaplaceAgainstOpenCV, GivesTheAbsoluteLaplacianAsEightBits)
{
    const LaplaceCase c = GetParam();
    Laplace laplace(c.ddepth, c.ksize, c.scale, c.delta, c.borderType);
    // A fixed seed makes the sizes and pixels repeat from run to run; sides are 3 to 39 pixels
    // long.
    cv::RNG rng(0x1a91ace);
    for (int round = 0; round < 4; ++round) {
        const cv::Mat pixels = RandomImage::uniform(rng, rng.uniform(3, 40), rng.uniform(3, 40), CV_8UC1);
        ImgOpenCV input(pixels);
        ImgOpenCV* edges = laplace.getEdges(&input, nullptr);
        ASSERT_NE(edges, nullptr) << laplace.getStatusMessage().toStdString();
        cv::Mat response;
        // The reference repeats the filter call with the same parameters, but the conversion to 8
        // bits below is done by hand, so that step is checked independently.
        cv::Laplacian(pixels, response, c.ddepth, c.ksize, c.scale, c.delta, c.borderType);
        cv::Mat expected(response.size(), CV_8UC1);
        for (int row = 0; row < response.rows; ++row) {
            for (int col = 0; col < response.cols; ++col) {
                // at<> must be given the element type the matrix really has, so the read depends
                // on the depth; for ddepth -1 that is the input's 8 bits.
                const double v = response.depth() == CV_8U    ? response.at<uchar>(row, col)
                                 : response.depth() == CV_16S ? response.at<short>(row, col)
                                 : response.depth() == CV_32F ? response.at<float>(row, col)
                                                              : response.at<double>(row, col);
                // nearbyint rounds halves to even under the default rounding mode, so 2.5 gives 2
                // and 3.5 gives 4. The cap comes before the cast, because 300 does not fit into a
                // uchar.
                expected.at<uchar>(row, col) = static_cast<uchar>(std::min(255.0, std::nearbyint(std::fabs(v))));
            }
        }
        EXPECT_TRUE(samePixels(*edges->getDataConst(), expected)) << "round " << round;
        EXPECT_TRUE(samePixels(*input.getDataConst(), pixels));
    }
    EXPECT_EQ(laplace.getStatus(), 0);
}

INSTANTIATE_TEST_SUITE_P(Laplace, LaplaceAgainstOpenCV,
                         testing::Values(LaplaceCase{"Short3", CV_16S, 3, 1.0, 0.0, cv::BORDER_DEFAULT},
                                         LaplaceCase{"Byte1", CV_8U, 1, 1.0, 0.0, cv::BORDER_DEFAULT},
                                         LaplaceCase{"Float5Scaled", CV_32F, 5, 0.25, -3.0, cv::BORDER_REPLICATE},
                                         LaplaceCase{"Double3Offset", CV_64F, 3, 2.0, 10.5, cv::BORDER_CONSTANT},
                                         LaplaceCase{"SameDepth", -1, 3, 1.0, 0.0, cv::BORDER_REFLECT}),
                         NamedByTitle());

TEST(Laplace, AConstantImageHasNoEdgesAndTheThresholdPlaysNoPart)
{
    Laplace laplace(CV_16S, 3, 1.0, 0.0, cv::BORDER_DEFAULT);
    // Mended: the threshold is defined before the first setThreshold.
    EXPECT_EQ(laplace.getThreshold(), 0);
    ImgOpenCV flat(cv::Mat(20, 30, CV_8UC1, cv::Scalar(140)));
    ImgOpenCV* edges = laplace.calculate(&flat);
    ASSERT_NE(edges, nullptr);
    EXPECT_EQ(edges->getDataConst()->type(), CV_8UC1);
    EXPECT_EQ(edges->getDataConst()->size(), cv::Size(30, 20));
    EXPECT_EQ(cv::countNonZero(*edges->getDataConst()), 0);

    ImgOpenCV input(shapes());
    const cv::Mat before = laplace.calculate(&input)->getDataConst()->clone();
    for (int threshold : {200, -4}) {
        // Stored but without effect on the result, even when negative.
        laplace.setThreshold(threshold);
        EXPECT_EQ(laplace.getThreshold(), threshold);
        EXPECT_TRUE(samePixels(*laplace.calculate(&input)->getDataConst(), before));
    }
}

TEST(Laplace, WritesItsThreeTraceLinesOnlyWhenItDetects)
{
    Laplace laplace(CV_16S, 3, 1.0, 0.0, cv::BORDER_DEFAULT);
    // Three channels are refused before the detection starts, so no trace line may appear for this
    // input.
    ImgOpenCV colour(cv::Mat(10, 10, CV_8UC3, cv::Scalar::all(7)));
    ImgOpenCV grey(shapes());
    QtMessageRecorder recorder;
    EXPECT_EQ(laplace.getEdges(&colour, nullptr), nullptr);
    EXPECT_TRUE(recorder.messages().isEmpty());
    ASSERT_NE(laplace.getEdges(&grey, nullptr), nullptr);
    EXPECT_EQ(recorder.texts(), (QList<QString>{"check 1", "check 2", "check 3"}));
    for (const QtMessageRecorder::Message& message : recorder.messages()) {
        EXPECT_EQ(message.type, QtDebugMsg);
        EXPECT_EQ(message.category, "default");
    }
}

// A header onto the output taken before a call sees the next result: the
// detector writes into its output's own buffer.
TEST(Laplace, KeepsItsOutputBufferFromCallToCall)
{
    Laplace laplace(CV_16S, 3, 1.0, 0.0, cv::BORDER_DEFAULT);
    ImgOpenCV first(shapes());
    // Copying a cv::Mat shares its pixels, so this header keeps pointing at the buffer of the
    // first result.
    const cv::Mat header = *laplace.calculate(&first)->getDataConst();
    // Has the 60 x 80 size of shapes(), since a cv::Mat reuses its buffer when size and type stay
    // the same.
    ImgOpenCV second(RandomImage::uniform(60, 80, CV_8UC1, 3));
    ImgOpenCV* edges = laplace.calculate(&second);
    EXPECT_EQ(edges->getDataConst()->data, header.data);
    EXPECT_TRUE(samePixels(header, *edges->getDataConst()));
}

struct SobelCase
{
    const char* title;
    bool useX;
    bool useY;
    // Order of the derivative along x; the y gradient is taken with order 0 in this direction.
    int dx;
    int dy;
    // With -1 cv::Sobel uses the 3 x 3 Scharr kernel; with 1 it does no smoothing across the
    // derivative.
    int ksize;

    friend void PrintTo(const SobelCase& c, std::ostream* os) { *os << c.title; }
};

class SobelAgainstOpenCV : public testing::TestWithParam<SobelCase>
{
};

// The absolute gradients as 8 bits, and with both axes their mean, rounded
// to even.
TEST_P(SobelAgainstOpenCV, GivesTheAbsoluteGradientOfItsAxes)
{
    const SobelCase c = GetParam();
    // The third argument is the switch for binarizing; off, it leaves the grey values to compare.
    Sobel sobel(c.useX, c.useY, false, c.dx, c.dy, c.ksize);
    cv::RNG rng(0x50be1);
    for (int round = 0; round < 4; ++round) {
        const cv::Mat pixels = RandomImage::uniform(rng, rng.uniform(3, 40), rng.uniform(3, 40), CV_8UC1);
        ImgOpenCV input(pixels);
        ImgOpenCV* edges = sobel.getEdges(&input, nullptr);
        ASSERT_NE(edges, nullptr) << sobel.getStatusMessage().toStdString();
        cv::Mat gx;
        cv::Mat gy;
        // Each axis is derived on its own, the other order being 0. Signed 16 bits keep negative
        // gradients, which 8 bits would cut to 0 before the absolute value.
        cv::Sobel(pixels, gx, CV_16S, c.dx, 0, c.ksize);
        cv::Sobel(pixels, gy, CV_16S, 0, c.dy, c.ksize);
        cv::Mat expected(pixels.size(), CV_8UC1);
        for (int row = 0; row < pixels.rows; ++row) {
            for (int col = 0; col < pixels.cols; ++col) {
                // The cap comes before the mean. Gradients of 1020 and 0 give 255 and 0, hence
                // 127.5 and after rounding 128; capping the mean instead would give 255.
                const double a = std::min(255, std::abs(gx.at<short>(row, col)));
                const double b = std::min(255, std::abs(gy.at<short>(row, col)));
                const double value = c.useX && c.useY ? std::nearbyint((a + b) / 2) : (c.useX ? a : b);
                expected.at<uchar>(row, col) = static_cast<uchar>(value);
            }
        }
        EXPECT_TRUE(samePixels(*edges->getDataConst(), expected)) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Sobel, SobelAgainstOpenCV,
                         testing::Values(SobelCase{"X", true, false, 1, 1, 3}, SobelCase{"Y", false, true, 1, 1, 3},
                                         SobelCase{"Both", true, true, 1, 1, 3},
                                         SobelCase{"SecondOrders5", true, true, 2, 2, 5},
                                         SobelCase{"Narrow", true, true, 1, 2, 1},
                                         SobelCase{"Scharr", true, true, 1, 1, -1}),
                         NamedByTitle());

TEST(Sobel, BothAxesAverageTheirGradients)
{
    // With the 1-wide kernels the centre pixel has the x gradient 200 and
    // the y gradient 100.
    cv::Mat pixels(5, 5, CV_8UC1, cv::Scalar(0));
    // Right neighbour of the centre (2, 2), followed by the pixel below the centre. The left and
    // upper neighbours are 0, so the differences are 200 and 100, and their mean is 150.
    pixels.at<uchar>(2, 3) = 200;
    pixels.at<uchar>(3, 2) = 100;
    ImgOpenCV image(pixels);
    Sobel x(true, false, false, 1, 1, 1);
    Sobel y(false, true, false, 1, 1, 1);
    Sobel both(true, true, false, 1, 1, 1);
    EXPECT_EQ(x.calculate(&image)->getDataConst()->at<uchar>(2, 2), 200);
    EXPECT_EQ(y.calculate(&image)->getDataConst()->at<uchar>(2, 2), 100);
    EXPECT_EQ(both.calculate(&image)->getDataConst()->at<uchar>(2, 2), 150);

    // A gradient beyond 255 (4 x 255 across a full step) is capped.
    Sobel wide(true, false, false, 1, 1, 3);
    ImgOpenCV step(stepImage(255));
    EXPECT_EQ(wide.calculate(&step)->getDataConst()->at<uchar>(5, 12), 255);
}

struct BinarizeCase
{
    int step;
    int threshold;
    int expected;
};

TEST(Sobel, BinarizesAboveItsThresholdOrByOtsu)
{
    // Binarizing is on, with the 1-wide x kernel, so the gradient at the step equals the step
    // height and can be set against the threshold directly.
    Sobel sobel(true, false, true, 1, 0, 1);
    EXPECT_EQ(sobel.getThreshold(), -1);
    for (const BinarizeCase& c : {BinarizeCase{100, 100, 0}, BinarizeCase{101, 100, 255}, BinarizeCase{40, 39, 255},
                                  BinarizeCase{40, 40, 0}}) {
        // The comparison is strict: a gradient of 100 at threshold 100 becomes 0, and 101 becomes
        // 255.
        sobel.setThreshold(c.threshold);
        ImgOpenCV input(rowStep(c.step));
        const cv::Mat& edges = *sobel.calculate(&input)->getDataConst();
        EXPECT_EQ(edges.at<uchar>(2, 4), c.expected) << c.step << " at " << c.threshold;
        EXPECT_EQ(edges.at<uchar>(2, 1), 0);
    }

    // A threshold of -1, also the starting value, leaves the choice of the level to Otsu's method
    // on the gradient image.
    sobel.setThreshold(-1);
    ImgOpenCV photo(shapes());
    const cv::Mat& otsu = *sobel.calculate(&photo)->getDataConst();
    EXPECT_TRUE(onlyZeroAnd255(otsu));
    EXPECT_GT(cv::countNonZero(otsu), 0);
}

// Mended: with neither axis there is no gradient image, and a mask leaves
// it so instead of failing in the masking.
TEST(Sobel, NeitherAxisGivesAnEmptyImageWithOrWithoutAMask)
{
    for (bool binarize : {false, true}) {
        Sobel sobel(false, false, binarize, 1, 1, 3);
        ImgOpenCV input(shapes());
        // Fits the input but not the empty gradient image, so masking has to be left out instead
        // of failing on the sizes.
        ImgOpenCV mask(cv::Mat(60, 80, CV_8UC1, cv::Scalar(255)));
        ImgOpenCV* plain = sobel.getEdges(&input, nullptr);
        ASSERT_NE(plain, nullptr);
        EXPECT_TRUE(plain->getDataConst()->empty());
        ImgOpenCV* masked = sobel.getEdges(&input, &mask);
        ASSERT_NE(masked, nullptr);
        EXPECT_TRUE(masked->getDataConst()->empty());
        EXPECT_EQ(sobel.getStatus(), 0);
    }
}

struct DetectorCase
{
    const char* title;
    std::function<iEdge*()> make;
    // Serves as the key in the instance counters and as part of the error prefix.
    const char* className;
    const char* unitName;

    friend void PrintTo(const DetectorCase& c, std::ostream* os) { *os << c.title; }
};

// Sobel appears twice so that the binarizing path is held to the same rules for masks, checks and
// empty input.
const DetectorCase derivativeDetectors[] = {
    {"Laplace", [] { return new Laplace(CV_16S, 3, 1.0, 0.0, cv::BORDER_DEFAULT); }, "Laplace", "7Laplace"},
    {"Sobel", [] { return new Sobel(true, true, false, 1, 1, 3); }, "Sobel", "5Sobel"},
    {"SobelBinary", [] { return new Sobel(true, true, true, 1, 1, 3); }, "Sobel", "5Sobel"},
};

class DerivativeDetectors : public testing::TestWithParam<DetectorCase>
{
protected:
    // GoogleTest sets the parameter before it builds the fixture, so GetParam() can be used in
    // this initializer. Each test gets a detector of its own.
    std::unique_ptr<iEdge> detector{GetParam().make()};
    Unit* unit() { return detector->getUnit(); }
    QString prefix() const
    {
        return QString(GetParam().unitName) + ": Error from " + GetParam().className +
               "::getEdges(InputImageData input, cv::Mat **output): ";
    }
};

TEST_P(DerivativeDetectors, KeepOnlyTheEdgesUnderTheMask)
{
    ImgOpenCV input(shapes());
    const cv::Mat plain = detector->getEdges(&input, nullptr)->getDataConst()->clone();
    EXPECT_GT(cv::countNonZero(plain), 0);
    ImgOpenCV black(cv::Mat(60, 80, CV_8UC1, cv::Scalar(0)));
    EXPECT_EQ(cv::countNonZero(*detector->calculate(&input, &black)->getDataConst()), 0);
    cv::Mat halfPixels(60, 80, CV_8UC1, cv::Scalar(0));
    halfPixels.colRange(0, 40).setTo(255);
    ImgOpenCV half(halfPixels);
    cv::Mat expected;
    cv::bitwise_and(plain, halfPixels, expected);
    // For the binarizing Sobel this also shows that Otsu's level comes from the whole gradient
    // image: masking before it would change the histogram and could move the level.
    EXPECT_TRUE(samePixels(*detector->getEdges(&input, &half)->getDataConst(), expected));
    EXPECT_TRUE(samePixels(*detector->calculate(&input)->getDataConst(), plain));
    EXPECT_EQ(unit()->getStatus(), 0);
}

TEST_P(DerivativeDetectors, FailTheirChecksWithTheirOwnTextsAndKeepTheOutput)
{
    ImgOpenCV good(shapes());
    ImgOpenCV* output = detector->getEdges(&good, nullptr);
    const cv::Mat before = output->getDataConst()->clone();
    const cv::Mat grey(10, 10, CV_8UC1, cv::Scalar(0));
    struct Row
    {
        cv::Mat input;
        cv::Mat mask;
        const char* text;
    };
    for (const Row& row : {Row{cv::Mat(10, 10, CV_8UC2, cv::Scalar::all(0)), cv::Mat(),
                               "Wrong number of image channels"},
                           Row{cv::Mat(10, 10, CV_8UC3, cv::Scalar::all(0)), cv::Mat(10, 10, CV_8UC3),
                               "Wrong number of image channels"},
                           Row{grey, cv::Mat(10, 10, CV_8UC2, cv::Scalar::all(255)), "Wrong number of mask channels"},
                           Row{grey, cv::Mat(11, 10, CV_8UC1, cv::Scalar(255)),
                               "Wrong image and mask must have same size"},
                           Row{grey, cv::Mat(10, 9, CV_8UC1, cv::Scalar(255)),
                               "Wrong image and mask must have same size"}}) {
        // Clears the status of the row before, so the checks below cannot pass on a leftover.
        unit()->reset();
        ImgOpenCV input(row.input);
        ImgOpenCV mask(row.mask);
        EXPECT_EQ(detector->getEdges(&input, row.mask.empty() ? nullptr : &mask), nullptr);
        EXPECT_EQ(unit()->getStatus(), 1);
        EXPECT_EQ(unit()->getStatusMessage(), prefix() + row.text);
        EXPECT_TRUE(samePixels(*output->getDataConst(), before));
    }
    EXPECT_EQ(detector->getEdges(nullptr, nullptr), nullptr);
    EXPECT_EQ(unit()->getStatusMessage(), prefix() + "Input image is NULL");

    // The status does not block the next call.
    EXPECT_EQ(detector->getEdges(&good, nullptr), output);
    // Still the status of the null input, as success does not clear it.
    EXPECT_EQ(unit()->getStatus(), 1);
}

TEST_P(DerivativeDetectors, GiveNoEdgesForAnEmptyImage)
{
    ImgOpenCV empty;
    ImgOpenCV* edges = detector->getEdges(&empty, nullptr);
    ASSERT_NE(edges, nullptr);
    EXPECT_TRUE(edges->getDataConst()->empty());
    EXPECT_EQ(unit()->getStatus(), 0);
}

TEST_P(DerivativeDetectors, AreCountedAndDeletedWithTheirOutputThroughTheirInterface)
{
    CounterSnapshot counts;
    iEdge* edge = GetParam().make();
    EXPECT_EQ(counts.changes().value(GetParam().className), 1);
    EXPECT_EQ(counts.changes().value("ImgOpenCV"), 1);
    // Even an empty text with status 0 gets the unit name in front, while a newly made Canny has
    // an empty message.
    edge->getUnit()->setStatusMessage(0, "");
    EXPECT_TRUE(edge->getUnit()->getStatusMessage().startsWith(QString(GetParam().unitName) + ": "));
    delete edge;
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}

INSTANTIATE_TEST_SUITE_P(Edges, DerivativeDetectors, testing::ValuesIn(derivativeDetectors),
                         NamedByTitle());

struct RefusalCase
{
    const char* title;
    std::function<iEdge*()> make;
    cv::Mat input;
    cv::Mat mask;
    // Whole text with the unit name, since refusals by OpenCV do not share the common prefix.
    const char* message;

    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.title; }
};

class RefusedByOpenCV : public testing::TestWithParam<RefusalCase>
{
};

// Parameters and depths the derivative filters refuse are failures of the
// call, not exceptions.
TEST_P(RefusedByOpenCV, FailWithoutThrowing)
{
    const RefusalCase c = GetParam();
    std::unique_ptr<iEdge> detector(c.make());
    ImgOpenCV input(c.input);
    ImgOpenCV mask(c.mask);
    EXPECT_EQ(detector->getEdges(&input, c.mask.empty() ? nullptr : &mask), nullptr);
    EXPECT_EQ(detector->getUnit()->getStatus(), 1);
    EXPECT_EQ(detector->getUnit()->getStatusMessage(), c.message);
}

// The numbers in the texts are OpenCV codes: depth 0 is CV_8U and 3 is CV_16S, border 3 is
// BORDER_WRAP and 4 BORDER_DEFAULT, types 0, 1 and 2 are one channel of CV_8U, CV_8S and CV_16U.
// SobelZeroOrder fails although its y order is 1, because the x gradient is taken with y order 0
// and so both orders are 0.
INSTANTIATE_TEST_SUITE_P(
    Edges, RefusedByOpenCV,
    testing::Values(
        RefusalCase{"LaplaceEvenKernel", [] { return new Laplace(CV_16S, 2, 1.0, 0.0, cv::BORDER_DEFAULT); },
                    cv::Mat(8, 8, CV_8UC1, cv::Scalar(1)), cv::Mat(),
                    "7Laplace: input was refused by the Laplacian of depth 3, kernel size 2 and border type 4 (input "
                    "has type=0): One of the arguments' values is out of range: The kernel size must be odd and not "
                    "larger than 31"},
        RefusalCase{"LaplaceShallowerDepth", [] { return new Laplace(CV_8U, 3, 1.0, 0.0, cv::BORDER_DEFAULT); },
                    cv::Mat(8, 8, CV_16UC1, cv::Scalar(1)), cv::Mat(),
                    "7Laplace: input was refused by the Laplacian of depth 0, kernel size 3 and border type 4 (input "
                    "has type=2): Assertion failed: cn == CV_MAT_CN(dstType) && ddepth >= sdepth"},
        RefusalCase{"LaplaceWrapBorder", [] { return new Laplace(CV_16S, 3, 1.0, 0.0, cv::BORDER_WRAP); },
                    cv::Mat(8, 8, CV_8UC1, cv::Scalar(1)), cv::Mat(),
                    "7Laplace: input was refused by the Laplacian of depth 3, kernel size 3 and border type 3 (input "
                    "has type=0): Assertion failed: columnBorderType != BORDER_WRAP"},
        RefusalCase{"SobelZeroOrder", [] { return new Sobel(true, false, false, 0, 1, 3); },
                    cv::Mat(8, 8, CV_8UC1, cv::Scalar(1)), cv::Mat(),
                    "5Sobel: input was refused by the Sobel gradient of x order 0, y order 1 and kernel size 3 (input "
                    "has type=0): Assertion failed: dx >= 0 && dy >= 0 && dx+dy > 0"},
        RefusalCase{"SobelEvenKernel", [] { return new Sobel(false, true, false, 1, 1, 4); },
                    cv::Mat(8, 8, CV_8UC1, cv::Scalar(1)), cv::Mat(),
                    "5Sobel: input was refused by the Sobel gradient of x order 1, y order 1 and kernel size 4 (input "
                    "has type=0): One of the arguments' values is out of range: The kernel size must be odd and not "
                    "larger than 31"},
        RefusalCase{"SobelSignedBytes", [] { return new Sobel(true, true, false, 1, 1, 3); },
                    cv::Mat(8, 8, CV_8SC1, cv::Scalar(1)), cv::Mat(),
                    "5Sobel: input was refused by the Sobel gradient of x order 1, y order 1 and kernel size 3 (input "
                    "has type=1): The function/feature is not implemented: Unsupported combination of source format "
                    "(=1), and buffer format (=5)"},
        RefusalCase{"LaplaceWideMask", [] { return new Laplace(CV_16S, 3, 1.0, 0.0, cv::BORDER_DEFAULT); },
                    cv::Mat(8, 8, CV_8UC1, cv::Scalar(1)), cv::Mat(8, 8, CV_16UC1, cv::Scalar(255)),
                    "7Laplace: mask was refused by edge masking (mask has type=2): Sizes of input arguments do not "
                    "match: The operation is neither 'array op array' (where arrays have the same size and type), nor "
                    "'array op scalar', nor 'scalar op array'"}),
    NamedByTitle());
