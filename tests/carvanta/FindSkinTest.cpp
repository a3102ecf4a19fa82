/*
 * Checks FindSkin on drawn edge images, then puts FindSkin, FindFat and FindMeat through the same
 * ownership and bad-input tests. FindSkin adds a line near the top without changing the caller's
 * image, searches for contours and reports where the top one meets the middle column. A finder
 * returns the same FindPointData on later calls, so a new search changes what an earlier pointer
 * shows. When FindSkin finds nothing, the point becomes (-1, -1) but the held contour stays.
 */
#include "carvanta/CoreModels/FindFat.h"
#include "carvanta/CoreModels/FindMeat.h"
#include "carvanta/CoreModels/FindPointData.h"
#include "carvanta/CoreModels/FindSkin.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Utils/ContourFinder.h"
#include "samples/CounterSnapshot.h"
#include "support/BinaryImage.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <functional>
#include <ostream>

using BinaryImage::blank;

namespace
{
struct SkinCase
{
    const char* title;
    cv::Mat edges;
    cv::Point expected;
    cv::Rect expectedBox;

    friend void PrintTo(const SkinCase& c, std::ostream* os) { *os << c.title; }
};

class FindSkinPoint : public testing::TestWithParam<SkinCase>
{
};

// The cv::Mat parameter is a header sharing its pixels, so draw changes the matrix passed in. The
// cases hand over a fresh blank, which keeps them apart.
cv::Mat withEdges(cv::Mat image, const std::function<void(cv::Mat&)>& draw)
{
    draw(image);
    return image;
}
}

// The drawn line of thickness 2 along row 2 covers rows 1 to 3; the search
// clears row 0 and the outer columns, so the top contour starts at row 1.
TEST_P(FindSkinPoint, IsTheTopOfTheLineContourInTheMiddleColumn)
{
    const SkinCase& c = GetParam();
    ImgOpenCV image(c.edges);
    // A clone, since a plain cv::Mat copy would share its pixels and could change along with the
    // image.
    const cv::Mat before = c.edges.clone();
    FindSkin finder;
    FindPointData* data = finder.findPoint(&image);
    EXPECT_EQ(data->getPoint(), c.expected);
    ASSERT_EQ(data->getAllData()->size(), 1u);
    EXPECT_EQ(cv::boundingRect(*data->getFirstData()), c.expectedBox);
    EXPECT_EQ(cv::norm(*image.getData(), before, cv::NORM_INF), 0);
    EXPECT_EQ(finder.getStatus(), 0);
}

// With 300 columns, clearing 0 and 299 leaves a width of 298; the middle is 300 / 2 = 150, and 301
// / 2 gives 150 too. The edge from row 4 touches the line's row 3 and stretches the box to row 33.
// The one from row 5 leaves row 4 black and stays a contour of its own.
INSTANTIATE_TEST_SUITE_P(
    EdgeImages, FindSkinPoint,
    testing::Values(SkinCase{"all black, 300 columns", blank(60, 300), {150, 1}, {1, 1, 298, 3}},
                    SkinCase{"all black, 301 columns", blank(60, 301), {150, 1}, {1, 1, 299, 3}},
                    SkinCase{"edges in row 0 only",
                             withEdges(blank(60, 300), [](cv::Mat& m) { m.row(0).setTo(255); }),
                             {150, 1},
                             {1, 1, 298, 3}},
                    SkinCase{"an edge touching the line joins its contour",
                             withEdges(blank(60, 300), [](cv::Mat& m) { m(cv::Rect(100, 4, 1, 30)).setTo(255); }),
                             {150, 1},
                             {1, 1, 298, 33}},
                    SkinCase{"an edge below the line stays apart",
                             withEdges(blank(60, 300), [](cv::Mat& m) { m(cv::Rect(20, 5, 200, 3)).setTo(255); }),
                             {150, 1},
                             {1, 1, 298, 3}}));

TEST(FindSkin, FindingNothingKeepsTheLastContourAndSetsOnlyThePoint)
{
    FindSkin finder;
    ImgOpenCV good(blank(60, 300));
    FindPointData* first = finder.findPoint(&good);
    // Copied out, because the second search returns the same record and the comparison needs the
    // contour as it was.
    const ContourFinder::Contour chosen = *first->getFirstData();

    // Two columns: the search clears both, so no contour is left.
    ImgOpenCV narrow(blank(60, 2));
    FindPointData* second = finder.findPoint(&narrow);
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->getPoint(), cv::Point(-1, -1));
    ASSERT_EQ(second->getAllData()->size(), 1u);
    EXPECT_EQ(*second->getFirstData(), chosen);
}

TEST(FindSkin, BeforeAnySuccessTheRecordHoldsNoContour)
{
    FindSkin finder;
    ImgOpenCV narrow(blank(60, 2));
    EXPECT_EQ(finder.findPoint(&narrow)->getPoint(), cv::Point(-1, -1));
    EXPECT_TRUE(finder.findPoint(&narrow)->getAllData()->empty());
}

namespace
{
struct FinderShape
{
    const char* title;
    const char* className;
    std::function<iPointFind*()> make;
    // Goes down to the concrete class and up again, as that class is what joins the two bases; the
    // pointer value may change on the way.
    std::function<FindPointBase*(iPointFind*)> asBase;

    friend void PrintTo(const FinderShape& c, std::ostream* os) { *os << c.title; }
};

class PointFinderShape : public testing::TestWithParam<FinderShape>
{
};
}

TEST_P(PointFinderShape, OwnsOneRecordAndIsDeletedThroughEitherBase)
{
    const FinderShape& c = GetParam();
    CounterSnapshot snapshot;
    iPointFind* finder = c.make();
    EXPECT_EQ(snapshot.changes().value(c.className), 1);
    EXPECT_EQ(snapshot.changes().value("FindPointData"), 1);

    ImgOpenCV image(blank(60, 300));
    FindPointData* data = finder->findPoint(&image);
    EXPECT_EQ(finder->findPoint(&image), data);
    EXPECT_EQ(snapshot.changes().value("FindPointData"), 1);

    finder->setStatusMessage(1, "x");
    EXPECT_EQ(finder->getStatusMessage(), "UNDEFINED location(use macro UNIT_CONSTRUCT_STRING): x");
    // Deleting through either base needs a virtual destructor in both; without one the behaviour
    // is undefined and the record could stay behind.
    delete c.asBase(finder);
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();

    iPointFind* again = c.make();
    delete again;
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}

// Both TEST_P bodies of this fixture run for each finder, including the one below this list.
// FindMeat gets true, so a lone region off the band would count too, and finding nothing is not a
// matter of refusal.
INSTANTIATE_TEST_SUITE_P(
    Finders, PointFinderShape,
    testing::Values(
        FinderShape{"FindSkin", "FindSkin", [] { return new FindSkin; },
                    [](iPointFind* f) { return static_cast<FindPointBase*>(static_cast<FindSkin*>(f)); }},
        FinderShape{"FindFat", "FindFat", [] { return new FindFat; },
                    [](iPointFind* f) { return static_cast<FindPointBase*>(static_cast<FindFat*>(f)); }},
        FinderShape{"FindMeat", "FindMeat", [] { return new FindMeat(true); },
                    [](iPointFind* f) { return static_cast<FindPointBase*>(static_cast<FindMeat*>(f)); }}));

// The finders check no input: a search of anything but one 8-bit channel
// finds no contour, so they report no point.
TEST_P(PointFinderShape, FindsNothingInImagesOtherThanOneEightBitChannel)
{
    const FinderShape& c = GetParam();
    for (const cv::Mat& odd : {cv::Mat(400, 300, CV_8UC3, cv::Scalar(255, 255, 255)),
                               cv::Mat(400, 300, CV_16UC1, cv::Scalar(255)), cv::Mat()}) {
        // A new finder per image, so no earlier point or status can carry over.
        iPointFind* finder = c.make();
        ImgOpenCV image(odd);
        EXPECT_EQ(finder->findPoint(&image)->getPoint(), cv::Point(-1, -1)) << odd.type();
        EXPECT_EQ(finder->getStatus(), 0);
        delete c.asBase(finder);
    }
}
