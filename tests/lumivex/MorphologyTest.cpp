/*
 * Tests dilation and erosion with one set of tests, run once for each row of the twins table. A
 * row holds the class's name, the prefix of its messages and two factories, so the tests reach
 * both filters through iUnaryOperation alone. Expected pixels come from naiveMorphology or from
 * rectangles whose growth can be worked out by hand. The later tests cover the refusals: wrong
 * images, elements that cannot be built, which disable the filter for good, and an anchor that
 * only fails once an image is filtered.
 */
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Filters/Dilate.h"
#include "lumivex/Filters/Erode.h"
#include "samples/CounterSnapshot.h"
#include "support/InPlace.h"
#include "support/PixelCompare.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <functional>
#include <memory>

using InPlace::filtered;
using PixelCompare::samePixels;

namespace
{
// The maximum (dilation) or minimum (erosion) over the element's pixels
// placed with its anchor on each pixel; what lies outside the image takes
// no part.
cv::Mat naiveMorphology(const cv::Mat& src, const cv::Mat& element, cv::Point anchor, int iterations, bool dilate)
{
    // A negative coordinate means the centre, as in OpenCV: a side of 3 gives 1, a side of 5 gives
    // 2. With no iterations the function returns a plain copy of the source.
    const int ax = anchor.x < 0 ? element.cols / 2 : anchor.x;
    const int ay = anchor.y < 0 ? element.rows / 2 : anchor.y;
    cv::Mat current = src.clone();
    for (int it = 0; it < iterations; ++it) {
        // Each pass reads current and writes to a new matrix. Writing into current would let
        // pixels already changed feed their neighbours and spread the effect too far within one
        // pass. The matrix must be new each time, because the assignment at the end of the pass
        // shares its pixels instead of copying them.
        cv::Mat next(src.size(), CV_8UC1);
        for (int r = 0; r < src.rows; ++r) {
            for (int c = 0; c < src.cols; ++c) {
                // Starts from the value that any pixel can replace: 0 for a maximum, 255 for a
                // minimum. It remains if the element covers no pixel inside the image.
                int best = dilate ? 0 : 255;
                for (int i = 0; i < element.rows; ++i) {
                    for (int j = 0; j < element.cols; ++j) {
                        // With a 3 x 3 element and a centred anchor, the element's top row on
                        // image row 0 falls on 0 + 0 - 1 = -1 and is skipped.
                        const int rr = r + i - ay;
                        const int cc = c + j - ax;
                        if (element.at<uchar>(i, j) == 0 || rr < 0 || cc < 0 || rr >= src.rows || cc >= src.cols) {
                            continue;
                        }
                        const int v = current.at<uchar>(rr, cc);
                        best = dilate ? std::max(best, v) : std::min(best, v);
                    }
                }
                next.at<uchar>(r, c) = static_cast<uchar>(best);
            }
        }
        current = next;
    }
    return current;
}

// The rectangle is given as x, y, width, height and must lie inside the image, or cv::Mat throws
// when the region is taken.
cv::Mat blackWithWhite(cv::Rect white, int rows = 40, int cols = 40)
{
    cv::Mat m(rows, cols, CV_8UC1, cv::Scalar(0));
    m(white).setTo(255);
    return m;
}

// One row per class, so that every rule is checked for both twins.
struct Twin
{
    // The name used for the instance counter and at the start of the element messages. unitName is
    // what the unit puts before every message: the class name with its length in front.
    const char* name;
    const char* unitName;
    bool dilates;
    // The shape is a plain int, cast to each class's own enumeration, so that a test can also pass
    // a number that names no shape. Both factories return a new filter that the caller must
    // delete.
    std::function<iUnaryOperation*(int shape, int size, int iterations, cv::Point anchor)> make;
    std::function<iUnaryOperation*(cv::Mat kernel, int iterations, cv::Point anchor)> makeWithKernel;

    friend void PrintTo(const Twin& t, std::ostream* os) { *os << t.name; }
};

const Twin twins[] = {
    {"Dilate", "6Dilate", true,
     [](int shape, int size, int iterations, cv::Point anchor) {
         return new Dilate(static_cast<Dilate::DilateElement>(shape), size, iterations, anchor);
     },
     [](cv::Mat kernel, int iterations, cv::Point anchor) { return new Dilate(kernel, iterations, anchor); }},
    {"Erode", "5Erode", false,
     [](int shape, int size, int iterations, cv::Point anchor) {
         return new Erode(static_cast<Erode::ErodeElement>(shape), size, iterations, anchor);
     },
     [](cv::Mat kernel, int iterations, cv::Point anchor) { return new Erode(kernel, iterations, anchor); }},
};

class Morphology : public testing::TestWithParam<Twin>
{
protected:
    // Takes ownership of the raw pointer from the factory. The default anchor of (-1, -1) means
    // the centre of the element.
    std::unique_ptr<iUnaryOperation> make(int shape, int size, int iterations, cv::Point anchor = {-1, -1})
    {
        return std::unique_ptr<iUnaryOperation>(GetParam().make(shape, size, iterations, anchor));
    }
    QString prefix() const { return QString(GetParam().unitName) + ": "; }
};
}

TEST_P(Morphology, MatchesTheNeighbourhoodRuleOnRandomImages)
{
    cv::RNG rng(44);
    for (int round = 0; round < 80; ++round) {
        // The numbers 0, 1 and 2 are OpenCV's rectangle, cross and ellipse, and the same number
        // goes to the filter and to getStructuringElement. Sizes 0 to 3 give sides of 1, 3, 5 and
        // 7, and 0 iterations is drawn as well.
        const int shape = round % 3;
        const int size = rng.uniform(0, 4);
        const int iterations = rng.uniform(0, 4);
        const int side = 2 * size + 1;
        // The element's own pixel is always part of a rectangle, so any
        // anchor inside it is fair; the other shapes keep the centre.
        const cv::Point anchor = shape == 0 && round % 2 == 1
                                     ? cv::Point(rng.uniform(0, side), rng.uniform(0, side))
                                     : cv::Point(-1, -1);
        // Sides run from 1 to 24, so some images are smaller than the reach of the filter: size 3
        // applied three times reaches 9 pixels.
        cv::Mat input(rng.uniform(1, 25), rng.uniform(1, 25), CV_8UC1);
        rng.fill(input, cv::RNG::UNIFORM, 0, 256);
        // Every fourth round has only 0 and 255, with values above 200 turned white.
        if (round % 4 == 0) {
            cv::threshold(input, input, 200, 255, cv::THRESH_BINARY);
        }
        const cv::Mat element = cv::getStructuringElement(shape, cv::Size(side, side));
        std::unique_ptr<iUnaryOperation> filter = make(shape, size, iterations, anchor);
        ASSERT_TRUE(samePixels(filtered(*filter, input),
                               naiveMorphology(input, element, anchor, iterations, GetParam().dilates)))
            << "shape " << shape << " size " << size << " iterations " << iterations << " anchor " << anchor;
    }
}

TEST_P(Morphology, SixIterationsOfTheThreeByThreeRectangleReachSixPixels)
{
    std::unique_ptr<iUnaryOperation> filter = make(MorphologyFilter::MorphRect, 1, 6);
    if (GetParam().dilates) {
        // Each pass of the 3 x 3 rectangle adds one pixel on every side: after six, the pixel at
        // 20 covers 14 to 26, a block 13 wide. Erosion runs the same way back, from the block to
        // its centre.
        EXPECT_TRUE(samePixels(filtered(*filter, blackWithWhite({20, 20, 1, 1})), blackWithWhite({14, 14, 13, 13})));
    } else {
        EXPECT_TRUE(samePixels(filtered(*filter, blackWithWhite({14, 14, 13, 13})), blackWithWhite({20, 20, 1, 1})));
    }
}

TEST_P(Morphology, TheOutsideOfTheImageIsNeutral)
{
    std::unique_ptr<iUnaryOperation> filter = make(MorphologyFilter::MorphRect, 1, 6);
    const cv::Mat white(30, 30, CV_8UC1, cv::Scalar(255));
    const cv::Mat black(30, 30, CV_8UC1, cv::Scalar(0));
    // Black for dilation and white for erosion, the images that would change at the edges if the
    // outside were taken as the opposite colour.
    const cv::Mat& unchanged = GetParam().dilates ? black : white;
    EXPECT_TRUE(samePixels(filtered(*filter, unchanged), unchanged));
    if (GetParam().dilates) {
        // The corner pixel can only grow inwards: six passes cover columns and rows 0 to 6, a 7 x
        // 7 block. For erosion the same block turns black.
        EXPECT_TRUE(samePixels(filtered(*filter, blackWithWhite({0, 0, 1, 1})), blackWithWhite({0, 0, 7, 7})));
    } else {
        cv::Mat cornerBlack = white.clone();
        cornerBlack(cv::Rect(0, 0, 1, 1)).setTo(0);
        cv::Mat expected = white.clone();
        expected(cv::Rect(0, 0, 7, 7)).setTo(0);
        EXPECT_TRUE(samePixels(filtered(*filter, cornerBlack), expected));
    }
}

TEST_P(Morphology, TheCrossOfSizeTwoIsTheMiddleRowAndColumn)
{
    std::unique_ptr<iUnaryOperation> filter = make(MorphologyFilter::MorphCross, 2, 1);
    // Size 2 means a side of 5, so around (20, 20) the arms run from 18 to 22 in the row and in
    // the column.
    cv::Mat plus = blackWithWhite({18, 20, 5, 1}, 40, 40);
    plus(cv::Rect(20, 18, 1, 5)).setTo(255);
    if (GetParam().dilates) {
        EXPECT_TRUE(samePixels(filtered(*filter, blackWithWhite({20, 20, 1, 1})), plus));
    } else {
        cv::Mat inverted = 255 - plus;
        // Eroding the negative of an image gives the negative of its dilation, because the minimum
        // of 255 - v is 255 minus the maximum of v. The same plus therefore serves both filters.
        EXPECT_TRUE(samePixels(filtered(*filter, 255 - blackWithWhite({20, 20, 1, 1})), inverted));
    }
}

TEST_P(Morphology, SizeZeroOrNoIterationLeavesTheImage)
{
    cv::Mat input(12, 9, CV_8UC1);
    cv::randu(input, 0, 256);
    // Size 0 is a single-pixel element, which changes nothing however often it is applied; the
    // next line has a 7 x 7 element but no pass. The temporary filter lives until the end of the
    // full expression, long enough for filtered to use it.
    EXPECT_TRUE(samePixels(filtered(*make(MorphologyFilter::MorphEllipse, 0, 5), input), input));
    EXPECT_TRUE(samePixels(filtered(*make(MorphologyFilter::MorphRect, 3, 0), input), input));
}

TEST_P(Morphology, TheKernelConstructorSharesTheCallersElement)
{
    // An empty element is read as the 3 x 3 rectangle.
    std::unique_ptr<iUnaryOperation> empty(GetParam().makeWithKernel(cv::Mat(), 1, cv::Point(-1, -1)));
    const cv::Mat rect = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3));
    cv::Mat input(15, 15, CV_8UC1);
    cv::randu(input, 0, 256);
    EXPECT_TRUE(samePixels(filtered(*empty, input),
                           naiveMorphology(input, rect, cv::Point(-1, -1), 1, GetParam().dilates)));

    cv::Mat element = cv::Mat::zeros(3, 3, CV_8UC1);
    // With only its centre set, the element leaves every pixel as it is, even after two passes.
    element.at<uchar>(1, 1) = 1;
    std::unique_ptr<iUnaryOperation> shared(GetParam().makeWithKernel(element, 2, cv::Point(-1, -1)));
    EXPECT_TRUE(samePixels(filtered(*shared, input), input));
    // Written through the caller's matrix after the filter was built. The filter must now work
    // with the whole middle row, so it holds the same pixels and not a copy; a caller who changes
    // an element later changes the filter with it.
    element.row(1).setTo(1);
    EXPECT_TRUE(samePixels(filtered(*shared, input),
                           naiveMorphology(input, element, cv::Point(-1, -1), 2, GetParam().dilates)));
}

TEST_P(Morphology, RefusesMissingAndColourImages)
{
    std::unique_ptr<iUnaryOperation> filter = make(MorphologyFilter::MorphRect, 1, 6);
    Unit* unit = filter->getUnit();
    filter->calculate(nullptr);
    EXPECT_EQ(unit->getStatusMessage(), prefix() + "input is NULL");
    // Clears the refusal of the null image, so that the message read next belongs to the colour
    // image.
    unit->reset();

    const cv::Mat colour(9, 9, CV_8UC3, cv::Scalar(0, 255, 0));
    ImgOpenCV image(colour);
    filter->calculate(&image);
    EXPECT_EQ(unit->getStatus(), 1);
    EXPECT_EQ(unit->getStatusMessage(),
              prefix() + "input has wrong number of image channels(input has 3 channels instedOf 1 channels)");
    EXPECT_TRUE(samePixels(*image.getData(), colour));
}

// OpenCV throws on these elements; the unit refuses them in its constructor
// and never filters with them, also after reset().
TEST_P(Morphology, AnElementOpenCVCannotBuildIsRefusedByTheConstructor)
{
    const QString name = GetParam().name;
    struct Refused
    {
        int shape;
        int size;
        QString text;
    };
    const Refused refused[] = {
        {MorphologyFilter::MorphRect, -1, name + " structuring element size must be 0 or greater"},
        {MorphologyFilter::MorphEllipse, -4, name + " structuring element size must be 0 or greater"},
        {7, 1, name + " structuring element of shape 7 and size 1 cannot be built"},
        {MorphologyFilter::MorphRect, 1 << 30,
         name + " structuring element of shape 0 and size 1073741824 cannot be built"},
    };
    cv::Mat input(9, 9, CV_8UC1);
    cv::randu(input, 0, 256);
    for (const Refused& r : refused) {
        std::unique_ptr<iUnaryOperation> filter;
        // The constructor reports a bad element through the status and does not throw; the status
        // is already 1 before any image is seen.
        ASSERT_NO_THROW(filter = make(r.shape, r.size, 1));
        Unit* unit = filter->getUnit();
        EXPECT_EQ(unit->getStatus(), 1);
        EXPECT_EQ(unit->getStatusMessage(), prefix() + r.text);
        ImgOpenCV image(input);
        filter->calculate(&image);
        // Resetting does not revive the filter: the next call must set the same message again and
        // leave the image alone.
        unit->reset();
        EXPECT_NO_THROW(filter->calculate(&image));
        EXPECT_EQ(unit->getStatusMessage(), prefix() + r.text);
        EXPECT_TRUE(samePixels(*image.getData(), input));
    }
}

TEST_P(Morphology, AnAnchorOutsideTheElementFailsTheCallInsteadOfThrowing)
{
    std::unique_ptr<iUnaryOperation> filter = make(MorphologyFilter::MorphRect, 1, 1, cv::Point(5, 5));
    // The anchor is not checked when the filter is built. (5, 5) lies outside the 3 x 3 element,
    // but this only comes out when an image is filtered.
    EXPECT_EQ(filter->getUnit()->getStatus(), 0);
    const cv::Mat input(9, 9, CV_8UC1, cv::Scalar(3));
    ImgOpenCV image(input);
    EXPECT_NO_THROW(filter->calculate(&image));
    // The text after the colon is OpenCV's own assertion message passed through by the unit, so an
    // OpenCV that words the check differently changes what is expected here.
    EXPECT_EQ(filter->getUnit()->getStatusMessage(),
              prefix() + "input was refused by " + (GetParam().dilates ? "dilation" : "erosion") +
                  " (input has type=0): Assertion failed: anchor.inside(Rect(0, 0, ksize.width, ksize.height))");
    EXPECT_TRUE(samePixels(*image.getData(), input));
}

TEST_P(Morphology, IsCountedAndDeletedThroughItsInterface)
{
    CounterSnapshot counts;
    // Calls the factory directly, since the fixture's make would hand the filter to a unique_ptr
    // and this test deletes it through the interface itself.
    iUnaryOperation* filter = GetParam().make(MorphologyFilter::MorphRect, 1, 6, cv::Point(-1, -1));
    EXPECT_EQ(counts.changes().value(GetParam().name), 1);
    delete filter;
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}

INSTANTIATE_TEST_SUITE_P(Filters, Morphology, testing::ValuesIn(twins));
