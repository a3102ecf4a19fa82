/*
 * Checks the units that cut the measured area out of an image: the mask, the box filled around
 * white pixels, and the corners of a rectangle. Expected images come from slow pixel-by-pixel
 * versions of the rules, from boxes worked out by hand, or from both. The units hand out the same
 * result object on each call, so a result has to be used before its unit runs again. The last test
 * covers naming, status and deletion through the interfaces.
 */
#include "carvanta/CoreModels/BorderCorrectorBottom.h"
#include "carvanta/CoreModels/BorderCorrectorTop.h"
#include "carvanta/CoreModels/FindRectangle.h"
#include "carvanta/CoreModels/MaskCreator.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "samples/CounterSnapshot.h"
#include "support/PixelCompare.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <climits>
#include <vector>

using PixelCompare::samePixels;

namespace
{
// The measured area the analysis uses on an 800 x 600 image.
const cv::Rect_<int> pipelineArea(168, 92, 302, 433);

cv::Mat naiveMask(cv::Size size, cv::Rect_<int> area)
{
    cv::Mat mask(size, CV_8UC1);
    for (int r = 0; r < size.height; ++r) {
        for (int c = 0; c < size.width; ++c) {
            // The far edges are excluded, and an empty or negative length lets no pixel in. An
            // area at (-10, -5) of 20 x 15 leaves columns 0 to 9 and rows 0 to 9.
            const bool inside = c >= area.x && c < area.x + area.width && r >= area.y && r < area.y + area.height;
            mask.at<uchar>(r, c) = inside ? 255 : 0;
        }
    }
    return mask;
}

// The box rule read straight from its description: rows y to y + width and
// columns x to x + height, both included, wherever they lie in the image.
cv::Mat naiveFindRectangle(const cv::Mat& input, cv::Rect_<int> area)
{
    // With no white pixel in range these start values keep top above bottom, so the fill loops do
    // not run and the copy comes back unchanged.
    int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
    for (int r = 0; r < input.rows; ++r) {
        for (int c = 0; c < input.cols; ++c) {
            // The width limits the rows and the height the columns, and both far edges count.
            // Swapping them to the usual order would make this disagree with the unit.
            const bool scanned = r >= area.y && r <= area.y + area.width && c >= area.x && c <= area.x + area.height;
            if (scanned && input.at<uchar>(r, c) == 255) {
                left = std::min(left, c);
                right = std::max(right, c);
                top = std::min(top, r);
                bottom = std::max(bottom, r);
            }
        }
    }
    cv::Mat expected = input.clone();
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            expected.at<uchar>(r, c) = 255;
        }
    }
    return expected;
}

cv::Mat blackWithWhitePixels(cv::Size size, const std::vector<cv::Point>& white)
{
    cv::Mat m(size, CV_8UC1, cv::Scalar(0));
    for (const cv::Point& p : white) {
        m.at<uchar>(p) = 255;
    }
    return m;
}

cv::Mat found(FindRectangle& unit, const cv::Mat& input)
{
    ImgOpenCV image(input);
    // Copying a cv::Mat shares its pixels, so the returned matrix still refers to the unit's
    // output and should be compared before the unit runs again.
    return *unit.calculate(&image)->getDataConst();
}
}

TEST(MaskCreator, FillsTheAreaOfTheImagesSize)
{
    MaskCreator unit;
    cv::Rect_<int> area = pipelineArea;
    const cv::Mat expected = naiveMask(cv::Size(800, 600), pipelineArea);
    // Tests the expected mask itself first: columns 168 to 469 and rows 92 to 524 must all be
    // white, 130766 pixels.
    EXPECT_EQ(cv::countNonZero(expected.colRange(168, 470).rowRange(92, 525) == 255), 302 * 433);

    ImgOpenCV grey(cv::Mat(600, 800, CV_8UC1, cv::Scalar(7)));
    ImgOpenCV colour(cv::Mat(600, 800, CV_8UC3, cv::Scalar(1, 2, 3)));
    ImgOpenCV* first = unit.calculate(&grey, &area);
    EXPECT_TRUE(samePixels(*first->getDataConst(), expected));
    ImgOpenCV* second = unit.calculate(&colour, &area);
    // The second call returns the object of the first, so a caller that needs both masks has to
    // copy the first one.
    EXPECT_EQ(first, second);
    EXPECT_TRUE(samePixels(*second->getDataConst(), expected));
    EXPECT_EQ(cv::countNonZero(*grey.getDataConst() != 7), 0);
    EXPECT_EQ(area, pipelineArea);
}

TEST(MaskCreator, ClipsTheAreaToTheImage)
{
    // On the 40 x 30 image the first area is cut to columns 30 to 39 and rows 20 to 29, the second
    // to the top-left 10 x 10. The other three cover nothing: zero width, negative height, and a
    // start right of the last column.
    const cv::Rect_<int> areas[] = {
        {30, 20, 50, 40}, {-10, -5, 20, 15}, {10, 10, 0, 5}, {10, 10, 5, -3}, {50, 0, 5, 5}};
    MaskCreator unit;
    for (cv::Rect_<int> area : areas) {
        ImgOpenCV image(cv::Mat(30, 40, CV_8UC1, cv::Scalar(0)));
        EXPECT_TRUE(samePixels(*unit.calculate(&image, &area)->getDataConst(), naiveMask(cv::Size(40, 30), area)))
            << area;
    }
}

struct BoxCase
{
    const char* title;
    std::vector<cv::Point> white;
    // Both corner pixels belong to the box: white at (200, 100) and (300, 380) gives 300 - 200 + 1
    // = 101 columns and 281 rows.
    cv::Rect box; // the filled box, empty when none
    std::vector<cv::Point> keptOutside;

    friend void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.title; }
};

class FindRectangleBoxes : public testing::TestWithParam<BoxCase>
{
};

TEST_P(FindRectangleBoxes, FillTheBoxOfTheWhitePixelsInTheScanRange)
{
    const BoxCase c = GetParam();
    const cv::Mat input = blackWithWhitePixels(cv::Size(800, 600), c.white);
    FindRectangle unit(pipelineArea);
    // Starting from a copy of the input means that white pixels outside the box must survive too.
    cv::Mat expected = input.clone();
    if (!c.box.empty()) {
        expected(c.box).setTo(255);
    }
    EXPECT_TRUE(samePixels(found(unit, input), expected));
    EXPECT_TRUE(samePixels(found(unit, input), naiveFindRectangle(input, pipelineArea)));
}

INSTANTIATE_TEST_SUITE_P(
    FindRectangle, FindRectangleBoxes,
    testing::Values(BoxCase{"TwoCorners", {{200, 100}, {300, 380}}, {200, 100, 101, 281}, {}},
                    BoxCase{"RowBeyondTheRange", {{200, 100}, {300, 450}}, {200, 100, 1, 1}, {{300, 450}}},
                    // The width bounds the rows (92 to 394) and the height
                    // the columns (168 to 601), each one value longer.
                    BoxCase{"LastRowAndColumnOfTheRange", {{601, 394}, {300, 200}}, {300, 200, 302, 195}, {}},
                    BoxCase{"JustPastTheRange", {{602, 200}, {300, 395}, {167, 200}, {300, 91}, {400, 300}},
                            {400, 300, 1, 1}, {}},
                    BoxCase{"NoWhiteInTheRange", {{700, 500}, {10, 10}}, {}, {}},
                    BoxCase{"AllBlack", {}, {}, {}}));

TEST(FindRectangle, OnlyFullWhiteCountsAndTheInputStays)
{
    cv::Mat input(600, 800, CV_8UC1, cv::Scalar(0));
    // If 254 counted as white, the box would begin at column 250 and row 150 instead of 300 and
    // 200.
    input.at<uchar>(150, 250) = 254;
    input.at<uchar>(200, 300) = 255;
    input.at<uchar>(220, 330) = 255;
    const cv::Mat original = input.clone();
    FindRectangle unit(pipelineArea);
    ImgOpenCV image(input);
    const cv::Mat* matrix = image.getDataConst();
    ImgOpenCV* first = unit.calculate(&image);
    cv::Mat expected = original.clone();
    expected(cv::Rect(300, 200, 31, 21)).setTo(255);
    EXPECT_TRUE(samePixels(*first->getDataConst(), expected));
    EXPECT_TRUE(samePixels(*image.getDataConst(), original));
    // The input image must also keep its matrix object, not just equal pixels.
    EXPECT_EQ(image.getDataConst(), matrix);

    ImgOpenCV black(cv::Mat(600, 800, CV_8UC1, cv::Scalar(0)));
    EXPECT_EQ(unit.calculate(&black), first);
    // The output object is used again, so this shows that nothing of the earlier box remains in
    // it.
    EXPECT_EQ(cv::countNonZero(*first->getDataConst()), 0);
}

// Areas reaching past the image, and negative lengths, on random sparse
// images: the range is cut to the image and the rule holds inside it.
TEST(FindRectangle, MatchesTheBoxRuleForAnyAreaAndImage)
{
    // The fixed seed gives the same 200 cases on every run, so a failure can be repeated.
    cv::RNG rng(104);
    for (int round = 0; round < 200; ++round) {
        cv::Mat input(rng.uniform(1, 50), rng.uniform(1, 50), CV_8UC1);
        rng.fill(input, cv::RNG::UNIFORM, 0, 256);
        // Only the values 251 to 255 become white, about 2 pixels in 100, which keeps the boxes
        // from always filling the whole range.
        cv::threshold(input, input, 250, 255, cv::THRESH_BINARY);
        const cv::Rect_<int> area(rng.uniform(-20, 60), rng.uniform(-20, 60), rng.uniform(-5, 70),
                                  rng.uniform(-5, 70));
        FindRectangle unit(area);
        ASSERT_TRUE(samePixels(found(unit, input), naiveFindRectangle(input, area)))
            << area << " on " << input.size();
    }
    // Start plus length exceeds the int range, so the naive rule cannot supply the expected image:
    // its own sum would overflow. An all-white input must simply come back white.
    FindRectangle huge(cv::Rect_<int>(INT_MAX - 5, INT_MAX - 5, INT_MAX, INT_MAX));
    const cv::Mat white(5, 5, CV_8UC1, cv::Scalar(255));
    EXPECT_TRUE(samePixels(found(huge, white), white));
}

struct CornerCase
{
    cv::Rect_<int> rect;
    cv::Point top;
    cv::Point bottom;

    friend void PrintTo(const CornerCase& c, std::ostream* os) { *os << c.rect; }
};

class BorderCorrectors : public testing::TestWithParam<CornerCase>
{
};

TEST_P(BorderCorrectors, GiveTheTopLeftCornerAndTheOnePastTheBottomRight)
{
    // A copy, because calculate takes a pointer to a non-const rectangle and the parameter is
    // const.
    CornerCase c = GetParam();
    BorderCorrectorTop top;
    BorderCorrectorBottom bottom;
    cv::Point_<int>* topCorner = top.calculate(&c.rect);
    EXPECT_EQ(*topCorner, c.top);
    // The bottom corner is start plus size, one past the last covered pixel: 168 + 302 = 470 and
    // 92 + 433 = 525.
    EXPECT_EQ(*bottom.calculate(&c.rect), c.bottom);
    cv::Rect_<int> other(1, 2, 3, 4);
    EXPECT_EQ(top.calculate(&other), topCorner);
    // The pointer from the first call now shows the second rectangle's corner, as the unit writes
    // into one point.
    EXPECT_EQ(*topCorner, cv::Point(1, 2));
}

INSTANTIATE_TEST_SUITE_P(MeasuredArea, BorderCorrectors,
                         testing::Values(CornerCase{{10, 20, 30, 40}, {10, 20}, {40, 60}},
                                         CornerCase{{168, 92, 302, 433}, {168, 92}, {470, 525}},
                                         CornerCase{{0, 0, 0, 0}, {0, 0}, {0, 0}}));

TEST(MeasuredArea, UnitsAreNamedCountedAndDeletedThroughTheirInterfaces)
{
    // Taken before the units are created, so the final comparison covers everything they allocate.
    CounterSnapshot counts;
    auto* mask = new MaskCreator;
    auto* rectangle = new FindRectangle(pipelineArea);
    auto* top = new BorderCorrectorTop;
    auto* bottom = new BorderCorrectorBottom;
    // The four units together create two images on construction, before any calculation has run.
    EXPECT_EQ(counts.changes().value("ImgOpenCV"), 2);
    // The digits are the length of the class name, as in type names under the Itanium C++ ABI. All
    // four lengths have two digits, so mid(2) leaves the bare name used by the counters.
    const std::pair<Unit*, QString> named[] = {{mask, "11MaskCreator"},
                                               {rectangle, "13FindRectangle"},
                                               {top, "18BorderCorrectorTop"},
                                               {bottom, "21BorderCorrectorBottom"}};
    for (const auto& [unit, name] : named) {
        EXPECT_EQ(counts.changes().value(name.mid(2)), 1) << name.toStdString();
        EXPECT_EQ(unit->getStatus(), 0);
        unit->setStatusMessage(1, "probe");
        EXPECT_EQ(unit->getStatusMessage(), name + ": probe");
    }
    iBinaryOperationG<ImgOpenCV, cv::Rect_<int>, ImgOpenCV>* maskOperation = mask;
    iUnaryOperationG<ImgOpenCV, ImgOpenCV>* rectangleOperation = rectangle;
    iUnaryOperationG<cv::Rect_<int>, cv::Point_<int>>* topOperation = top;
    iUnaryOperationG<cv::Rect_<int>, cv::Point_<int>>* bottomOperation = bottom;
    EXPECT_EQ(maskOperation->getUnit(), static_cast<Unit*>(mask));
    EXPECT_EQ(topOperation->getUnit(), static_cast<Unit*>(top));
    // Deleting through the interface needs a virtual destructor there; the counts return to their
    // start only if the full unit and its images are destroyed.
    delete maskOperation;
    delete rectangleOperation;
    delete topOperation;
    delete bottomOperation;
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}
