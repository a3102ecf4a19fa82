/*
 * Checks how contours are stored, listed, found in images and chosen. ContourOpenCV and Vector are
 * tested for owning separate copies of their points and for their behaviour when empty.
 * ContourFinder is tested in two ways: on drawn images, where the search first clears the
 * outermost pixels of the caller's image, and on hand-made contour lists, which need no image and
 * pin down ties and limits. Images are cloned where the pixels are needed again after a search.
 */
#include "lumivex/Data/ContourOpenCV.h"
#include "lumivex/Data/Vector.h"
#include "lumivex/Utils/ContourFinder.h"
#include "samples/CounterSnapshot.h"
#include "support/BinaryImage.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>

using BinaryImage::blank;

namespace
{
using Contour = ContourFinder::Contour;
using Contours = ContourFinder::Contours;

// A contour whose points span the given box.
Contour box(int x, int y, int width, int height)
{
    // The far corners lie at width - 1 and height - 1 because cv::boundingRect counts both end
    // pixels: box(0, 0, 4, 3) reaches from (0, 0) to (3, 2) and measures 4 by 3 again.
    return {{x, y}, {x + width - 1, y}, {x + width - 1, y + height - 1}, {x, y + height - 1}};
}

// Writes through a view on the same pixels, so the caller's image changes. The area must lie
// inside the image.
void fill(cv::Mat& image, cv::Rect area)
{
    image(area).setTo(255);
}
}

TEST(ContourOpenCV, HoldsOneContourAfterSetContourEvenAnEmptyOne)
{
    ContourOpenCV contours;
    // With no contour held there is no first one to point to, so callers have to check for a null
    // pointer.
    EXPECT_EQ(contours.getFirstData(), nullptr);
    EXPECT_TRUE(contours.getAllData()->empty());

    const Contour line = {{1, 2}, {3, 4}};
    contours.setContour(Contours{line, line, line});
    // Replaces the three contours set before instead of adding a fourth.
    contours.setContour(line);
    ASSERT_EQ(contours.getAllData()->size(), 1u);
    EXPECT_EQ(*contours.getFirstData(), line);

    // A contour without points still counts as an entry, so the first-contour pointer is valid
    // here and leads to an empty list. That differs from holding no contour at all.
    contours.setContour(Contour());
    ASSERT_EQ(contours.getAllData()->size(), 1u);
    EXPECT_TRUE(contours.getFirstData()->empty());

    contours.setContour(Contours{line, Contour{{9, 9}}});
    EXPECT_EQ(contours.getAllData()->size(), 2u);
    contours.clear();
    EXPECT_EQ(contours.getFirstData(), nullptr);
}

TEST(ContourOpenCV, ConstructorsAndCopiesHoldTheirOwnPoints)
{
    const Contour line = {{1, 2}, {3, 4}};
    ContourOpenCV one(line);
    ASSERT_EQ(one.getAllData()->size(), 1u);
    ContourOpenCV two(Contours{line, line});
    EXPECT_EQ(two.getAllData()->size(), 2u);

    ContourOpenCV copy = two;
    // Changing a point through the copy must leave the source as it was, which proves that the
    // points were copied and not shared.
    copy.getFirstData()->at(0) = cv::Point(7, 7);
    EXPECT_EQ(two.getFirstData()->at(0), cv::Point(1, 2));
    // Callers may change the held list through the pointer.
    one.getAllData()->push_back(line);
    EXPECT_EQ(one.getAllData()->size(), 2u);
}

TEST(Vector, CountIfAsksThePredicateAboutEveryElement)
{
    Vector<cv::Point_<int>> points;
    // A predicate that accepts everything still counts 0 on an empty list.
    EXPECT_EQ(points.countIf([](cv::Point_<int>) { return true; }), 0);
    for (int i = 0; i < 5; ++i) {
        points.push_back(cv::Point(i, -i));
    }
    EXPECT_EQ(points.size(), 5u);
    EXPECT_EQ(points.countIf([](cv::Point_<int>) { return true; }), 5);
    EXPECT_EQ(points.countIf([](cv::Point_<int>) { return false; }), 0);
    // The x values are 0 to 4, of which 0, 2 and 4 are even.
    EXPECT_EQ(points.countIf([](cv::Point_<int> p) { return p.x % 2 == 0; }), 3);
    EXPECT_EQ(points.at(3), cv::Point(3, -3));
    points.clear();
    EXPECT_EQ(points.size(), 0u);
}

TEST(Vector, GroupsCopyEveryInnerList)
{
    Vector<cv::Point_<int>> group;
    group.push_back(cv::Point(1, 1));
    Vector<Vector<cv::Point_<int>>> groups;
    // The group is copied on each push, so the two entries are independent of each other and of
    // the original.
    groups.push_back(group);
    groups.push_back(group);
    Vector<Vector<cv::Point_<int>>> copy = groups;
    // One inner list is changed and the other is lengthened. The checks below find neither change
    // in the source groups or in the group they were built from.
    copy.at(0).at(0) = cv::Point(5, 5);
    copy.at(1).push_back(cv::Point(2, 2));
    EXPECT_EQ(groups.at(0).at(0), cv::Point(1, 1));
    EXPECT_EQ(groups.at(1).size(), 1u);
    EXPECT_EQ(group.size(), 1u);
    EXPECT_EQ(groups.countIf([](Vector<cv::Point_<int>> g) { return g.size() == 1; }), 2);
}

TEST(Vector, CountsBothInstancesUnderTheirTruncatedSignatureNames)
{
    // The name is the compiler's function signature cut off at the first colon, which is why
    // cv::Point_<int> leaves only cv. The text follows GCC's way of writing template arguments.
    EXPECT_EQ(Vector<cv::Point_<int>>::getClassName(), "Vector<DataType>::getClassName() [with DataType = cv");
    EXPECT_EQ(Vector<Vector<cv::Point_<int>>>::getClassName(),
              "Vector<DataType>::getClassName() [with DataType = Vector<cv");

    CounterSnapshot snapshot;
    auto* points = new Vector<cv::Point_<int>>;
    auto* groups = new Vector<Vector<cv::Point_<int>>>;
    // Stores a copy of the empty list. The count expected for lists of points stays 1 although a
    // second one now sits inside the groups.
    groups->push_back(*points);
    EXPECT_EQ(snapshot.changes().value("Vector<DataType>::getClassName() [with DataType = cv"), 1);
    EXPECT_EQ(snapshot.changes().value("Vector<DataType>::getClassName() [with DataType = Vector<cv"), 1);
    // Deleting through the list's own pointer type reaches the virtual destructor.
    delete groups;
    delete points;
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}

TEST(VectorDeathTest, IndexPastTheEndStopsTheProgram)
{
    Vector<cv::Point_<int>> points;
    points.push_back(cv::Point(1, 1));
    // A death test runs the statement in a child process, so the abort does not end the test run.
    // The message is matched against the child's error output.
    EXPECT_DEATH(points.at(1), "outside a list of 1 elements");
}

TEST(ContourFinder, ClearsTheOuterFrameSoBordersLoseTheirEdgePixels)
{
    // A block in the top-left corner and a layer across the whole width.
    cv::Mat image = blank(12, 10);
    // Clearing row 0 and column 0 leaves 2 by 2 pixels of this block, starting at (1, 1).
    fill(image, cv::Rect(0, 0, 3, 3));
    // The image is 10 columns wide, so this layer loses columns 0 and 9 and keeps a width of 8.
    // Its rows are not on the frame and stay 3 high.
    fill(image, cv::Rect(0, 6, 10, 3));
    const cv::Mat before = image.clone();

    ContourFinder finder;
    const Contours contours = finder.getAllContours(image, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    ASSERT_EQ(contours.size(), 2u);
    // The search order puts the top-most contour last.
    EXPECT_EQ(cv::boundingRect(contours[1]), cv::Rect(1, 1, 2, 2));
    EXPECT_EQ(cv::boundingRect(contours[0]), cv::Rect(1, 6, 8, 3));

    // The caller's pixels are changed: the frame is background now.
    cv::Mat frameMask(image.size(), CV_8UC1, cv::Scalar(255));
    // The inside of the 12 by 10 image is 10 rows by 8 columns. Zeroing it in the mask leaves only
    // the frame, one pixel wide.
    frameMask(cv::Rect(1, 1, 8, 10)).setTo(0);
    EXPECT_EQ(cv::countNonZero(image & frameMask), 0);
    // A maximum norm of 0 means that not a single inner pixel differs from before the search.
    EXPECT_EQ(cv::norm(image(cv::Rect(1, 1, 8, 10)), before(cv::Rect(1, 1, 8, 10)), cv::NORM_INF), 0);
}

TEST(ContourFinder, ABlobOnlyOnTheBorderIsNotFound)
{
    cv::Mat image = blank(6, 6);
    // One column wide and lying on column 0, so clearing the frame removes the whole blob.
    fill(image, cv::Rect(0, 2, 1, 3));
    ContourFinder finder;
    EXPECT_TRUE(finder.getAllContours(image, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE).empty());
    EXPECT_EQ(cv::countNonZero(image), 0);
}

namespace
{
struct Unsearchable
{
    const char* title;
    cv::Mat image;
    // The retrieval mode matters as well as the pixel type: OpenCV takes 8-bit images in most
    // modes but needs 32-bit ones for flood fill.
    int mode;

    friend void PrintTo(const Unsearchable& c, std::ostream* os) { *os << c.title; }
};

class ContourFinderRefusal : public testing::TestWithParam<Unsearchable>
{
};
}

// The search throws on these; the finder gives no contours instead.
TEST_P(ContourFinderRefusal, FindsNothingWithoutThrowing)
{
    const Unsearchable& c = GetParam();
    // The finder may write to the image it is given, and copying only the header would share
    // pixels with the test parameter.
    cv::Mat image = c.image.clone();
    ContourFinder finder;
    Contours contours;
    EXPECT_NO_THROW(contours = finder.getAllContours(image, c.mode, cv::CHAIN_APPROX_NONE));
    EXPECT_TRUE(contours.empty());
    // The selections that start from an image refuse the same input and answer with an empty
    // contour.
    EXPECT_TRUE(finder.getLargestContour(image, c.mode, cv::CHAIN_APPROX_NONE).empty());
    EXPECT_TRUE(finder.getHighestContour(image, c.mode, cv::CHAIN_APPROX_NONE, cv::Size(1, 1)).empty());
    EXPECT_TRUE(finder.getLowestContour(image, c.mode, cv::CHAIN_APPROX_NONE, cv::Size(1, 1)).empty());
}

// No name generator is given, so the tests are numbered. The titles contain spaces, which test
// names may not, and appear only as printed parameters.
INSTANTIATE_TEST_SUITE_P(
    TypesAndModes, ContourFinderRefusal,
    testing::Values(Unsearchable{"colour image", cv::Mat(5, 5, CV_8UC3, cv::Scalar(0, 255, 0)), cv::RETR_EXTERNAL},
                    Unsearchable{"16-bit image", cv::Mat(5, 5, CV_16UC1, cv::Scalar(300)), cv::RETR_EXTERNAL},
                    Unsearchable{"float image", cv::Mat(5, 5, CV_32FC1, cv::Scalar(1)), cv::RETR_LIST},
                    Unsearchable{"32-bit image outside flood fill", cv::Mat(5, 5, CV_32SC1, cv::Scalar(1)),
                                 cv::RETR_EXTERNAL},
                    Unsearchable{"flood fill on 8-bit", cv::Mat(5, 5, CV_8UC1, cv::Scalar(1)), cv::RETR_FLOODFILL},
                    Unsearchable{"no pixels", cv::Mat(), cv::RETR_EXTERNAL}));

TEST(ContourFinder, SearchesThirtyTwoBitImagesInFloodFillMode)
{
    // Flood fill mode works on labels of 32-bit integers, here 1 on a background of 0.
    cv::Mat image(8, 8, CV_32SC1, cv::Scalar(0));
    image(cv::Rect(2, 2, 3, 3)).setTo(1);
    ContourFinder finder;
    const Contours contours = finder.getAllContours(image, cv::RETR_FLOODFILL, cv::CHAIN_APPROX_NONE);
    std::vector<cv::Rect> boxes;
    for (const Contour& contour : contours) {
        boxes.push_back(cv::boundingRect(contour));
    }
    // The mode may report more contours than the drawn square, so its box is looked for among all
    // of them and neither count nor order is checked.
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), cv::Rect(2, 2, 3, 3)), boxes.end());
    EXPECT_EQ(image.at<int>(0, 0), 0);
}

TEST(ContourFinder, ImageSelectionsPickByBoxTopAndBottom)
{
    // Small high blob, wide middle blob, small low blob.
    cv::Mat image = blank(30, 30);
    // The three blobs differ in top, bottom and box area (4, 120 and 9), so each selection has one
    // clear answer.
    fill(image, cv::Rect(3, 2, 2, 2));
    fill(image, cv::Rect(5, 10, 20, 6));
    fill(image, cv::Rect(20, 24, 3, 3));
    ContourFinder finder;
    const int mode = cv::RETR_EXTERNAL;
    const int method = cv::CHAIN_APPROX_NONE;

    // The search changes the image it gets, so each call works on a clone of its own.
    EXPECT_EQ(cv::boundingRect(finder.getLargestContour(image.clone(), mode, method)), cv::Rect(5, 10, 20, 6));
    EXPECT_EQ(cv::boundingRect(finder.getHighestContour(image.clone(), mode, method, cv::Size(1, 1))),
              cv::Rect(3, 2, 2, 2));
    // The highest blob is only 2 by 2 and falls below the least size, so the next one down, with
    // its top on row 10, is chosen.
    EXPECT_EQ(cv::boundingRect(finder.getHighestContour(image.clone(), mode, method, cv::Size(3, 3))),
              cv::Rect(5, 10, 20, 6));
    EXPECT_EQ(cv::boundingRect(finder.getLowestContour(image.clone(), mode, method, cv::Size(1, 1))),
              cv::Rect(20, 24, 3, 3));
    // Here the lowest blob is 3 by 3 and too small for 4 by 4, which leaves the wide one.
    EXPECT_EQ(cv::boundingRect(finder.getLowestContour(image.clone(), mode, method, cv::Size(4, 4))),
              cv::Rect(5, 10, 20, 6));
    // The widest blob has 20 columns, so none reaches 21 and the result is empty.
    EXPECT_TRUE(finder.getHighestContour(image.clone(), mode, method, cv::Size(21, 1)).empty());

    cv::Mat single = blank(5, 5);
    single.at<uchar>(2, 2) = 255;
    // The least size is inclusive: a single pixel measures 1 by 1 and passes a limit of 1 by 1.
    EXPECT_EQ(finder.getHighestContour(single, mode, method, cv::Size(1, 1)), Contour{cv::Point(2, 2)});
}

namespace
{
struct Selection
{
    const char* title;
    Contours contours;
    // A common signature for the three selections, whose own parameter lists differ. The small
    // functions below adapt them.
    std::function<Contour(const ContourFinder&, const Contours&)> select;
    int expected; // index into contours, -1 for an empty result

    friend void PrintTo(const Selection& c, std::ostream* os) { *os << c.title; }
};

class ContourSelection : public testing::TestWithParam<Selection>
{
};

Contour largest(const ContourFinder& f, const Contours& c)
{
    return f.getLargestContour(c);
}

Contour highest(const ContourFinder& f, const Contours& c)
{
    // The 100 is the rows limit: a contour whose top lies on row 100 is not chosen.
    return f.getHighestContour(c, 100, cv::Size(1, 1));
}

Contour lowest(const ContourFinder& f, const Contours& c)
{
    return f.getLowestContour(c, cv::Size(1, 1));
}
}

TEST_P(ContourSelection, ChoosesTheExpectedContour)
{
    const Selection& c = GetParam();
    const Contour chosen = c.select(ContourFinder(), c.contours);
    if (c.expected < 0) {
        EXPECT_TRUE(chosen.empty());
    } else {
        // Compares the points themselves. Tied contours in the table have different boxes, so the
        // wrong winner would be noticed.
        EXPECT_EQ(chosen, c.contours[c.expected]);
    }
}

// Equal areas are 4 * 3 and 3 * 4, both 12. Equal bottoms are 5 + 4 - 1 and 7 + 2 - 1, both row 8.
// In each tie the earlier contour wins.
INSTANTIATE_TEST_SUITE_P(
    TieBreaksAndLimits, ContourSelection,
    testing::Values(Selection{"largest of equal areas is the first", {box(0, 0, 4, 3), box(9, 9, 3, 4)}, largest, 0},
                    Selection{"largest by box area", {box(0, 0, 4, 3), box(9, 9, 5, 3)}, largest, 1},
                    Selection{"largest of none", {}, largest, -1},
                    Selection{"largest of pointless contours", {Contour(), Contour()}, largest, -1},
                    Selection{"highest of equal tops is the first", {box(0, 5, 2, 2), box(9, 5, 3, 3)}, highest, 0},
                    Selection{"highest skips a contour without points", {Contour(), box(0, 5, 2, 2)}, highest, 1},
                    Selection{"highest below the rows limit", {box(0, 100, 2, 2)}, highest, -1},
                    Selection{"lowest of equal bottoms is the first", {box(0, 5, 2, 4), box(9, 7, 3, 2)}, lowest, 0},
                    Selection{"lowest skips a contour without points", {box(0, 5, 2, 2), Contour()}, lowest, 0},
                    Selection{"lowest never on row 0", {box(0, 0, 5, 1)}, lowest, -1}));

TEST(ContourFinder, RemovesContoursNotStrictlyLargerThanTheLimits)
{
    // With the limits 45 and 2, the first box fails because its width is exactly 45 and the third
    // because its height is exactly 2. Those of 46 by 3 and 50 by 9 exceed both limits and stay in
    // their order.
    const Contours contours = {box(0, 0, 45, 5), box(0, 0, 46, 3), box(0, 0, 60, 2), box(0, 0, 50, 9)};
    const Contours kept = ContourFinder().removeSmallContours(contours, 45, 2);
    EXPECT_EQ(kept, (Contours{contours[1], contours[3]}));
}

TEST(ContourFinder, IsCountedUnderItsName)
{
    CounterSnapshot snapshot;
    // Created and deleted by hand so that the count can be read while the object exists and again
    // after it is gone.
    auto* finder = new ContourFinder;
    EXPECT_EQ(snapshot.changes().value("ContourFinder"), 1);
    delete finder;
    auto* contours = new ContourOpenCV;
    EXPECT_EQ(snapshot.changes().value("ContourOpenCV"), 1);
    delete contours;
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}
