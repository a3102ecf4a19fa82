/*
 * Tests ExtractEdges, which gathers the non-zero pixels of an 8-bit, one-channel image into
 * groups, joining pixels that lie within a given distance of each other. The order of the points
 * matters as much as the grouping, so results are compared with hand-worked lists, with a
 * recursive reference on small random images, and with a computed path on a large one. Other tests
 * call findEdge directly with the caller's own mask, and check that calculate refills one list,
 * refuses unsuitable input until reset, and leaves no counted object behind.
 */
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Operations/ExtractEdges.h"
#include "samples/CounterSnapshot.h"
#include "support/RefusedInput.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <climits>
#include <ostream>
#include <vector>

namespace
{
using Points = std::vector<cv::Point>;
using Groups = std::vector<Points>;

// Copies the filter's list into standard vectors, which compare with == and print in failures. The
// copy also outlives the next calculate, which overwrites the list.
Groups groupsOf(const Vector<Vector<cv::Point_<int>>>& list)
{
    Groups groups;
    for (std::size_t g = 0; g < list.size(); ++g) {
        Points points;
        for (std::size_t p = 0; p < list.at(g).size(); ++p) {
            points.push_back(list.at(g).at(p));
        }
        groups.push_back(points);
    }
    return groups;
}

// cv::Size is width first, so {3, 2} means 3 columns and 2 rows, and points are (x, y). Points
// must lie inside the size, since at() checks bounds only in debug builds.
cv::Mat pixelsAt(cv::Size size, const Points& points)
{
    cv::Mat m = cv::Mat::zeros(size, CV_8UC1);
    for (const cv::Point& p : points) {
        m.at<unsigned char>(p) = 255;
    }
    return m;
}

cv::Mat rowOf(std::initializer_list<int> values)
{
    cv::Mat row(1, static_cast<int>(values.size()), CV_8UC1);
    int x = 0;
    for (int v : values) {
        row.at<unsigned char>(0, x++) = static_cast<unsigned char>(v);
    }
    return row;
}

struct Example
{
    const char* title;
    cv::Mat image;
    int distance;
    Groups expected;

    // GoogleTest finds this by argument lookup and shows the title in place of a dump of the
    // matrix and lists.
    friend void PrintTo(const Example& e, std::ostream* os) { *os << e.title; }
};

class ExtractEdgesExamples : public testing::TestWithParam<Example>
{
};

const Points fourCorners{{0, 0}, {3, 0}, {0, 3}, {3, 3}};
}

TEST_P(ExtractEdgesExamples, GroupInThePartsOrder)
{
    ImgOpenCV image(GetParam().image);
    ExtractEdges extract(GetParam().distance);
    Vector<Vector<cv::Point_<int>>>* groups = extract.calculate(&image);
    // Stops the test here on null, as the lines below dereference the pointer.
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(extract.getStatus(), 0);
    EXPECT_EQ(groupsOf(*groups), GetParam().expected);
}

// In the row 1 0 1 0 0 1 the set pixels are at x = 0, 2 and 5: distance 1 joins none, distance 2
// joins 0 and 2, and 5 would need distance 3. In a 4 x 4 image no ring beyond 3 holds a pixel, so
// INT_MAX must give the same group as 3. No name generator is passed, so the cases are numbered by
// position and inserting one renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtractEdgesExamples,
    testing::Values(
        Example{"a full 3 x 3 block", cv::Mat(3, 3, CV_8UC1, cv::Scalar(1)), 1,
                {{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}, {0, 2}}}},
        Example{"distance 0 gives one group per pixel", pixelsAt({3, 2}, {{2, 0}, {0, 1}, {1, 1}}), 0,
                {{{2, 0}}, {{0, 1}}, {{1, 1}}}},
        Example{"a negative distance too", pixelsAt({3, 2}, {{2, 0}, {0, 1}}), -4, {{{2, 0}}, {{0, 1}}}},
        Example{"a diagonal line", pixelsAt({3, 3}, {{0, 0}, {1, 1}, {2, 2}}), 1, {{{0, 0}, {1, 1}, {2, 2}}}},
        Example{"gaps of one at distance 1", rowOf({1, 0, 1, 0, 0, 1}), 1, {{{0, 0}}, {{2, 0}}, {{5, 0}}}},
        Example{"gaps of one at distance 2", rowOf({1, 0, 1, 0, 0, 1}), 2, {{{0, 0}, {2, 0}}, {{5, 0}}}},
        Example{"nothing non-zero", cv::Mat::zeros(4, 5, CV_8UC1), 3, {}},
        Example{"corners at distance 1", pixelsAt({4, 4}, fourCorners), 1,
                {{{0, 0}}, {{3, 0}}, {{0, 3}}, {{3, 3}}}},
        // The ring order, not raster order: right, then below, then left.
        Example{"corners at distance 3", pixelsAt({4, 4}, fourCorners), 3, {{{0, 0}, {3, 0}, {3, 3}, {0, 3}}}},
        Example{"rings far wider than the image", pixelsAt({4, 4}, fourCorners), INT_MAX,
                {{{0, 0}, {3, 0}, {3, 3}, {0, 3}}}}));

namespace
{
// The visit as the recursion of its definition: the reference on small images.
void visitRecursively(Points& group, int y, int x, cv::Mat& visited, const cv::Mat& image, int distance)
{
    // The bounds are tested first because at() must not be reached with an outside position.
    if (y < 0 || x < 0 || y >= image.rows || x >= image.cols || visited.at<unsigned char>(y, x) != 0) {
        return;
    }
    // Marked before the zero test and before recursing: zero pixels are thus probed once only, and
    // neighbours cannot call each other for ever.
    visited.at<unsigned char>(y, x) = 255;
    if (image.at<unsigned char>(y, x) == 0) {
        return;
    }
    group.push_back({x, y});
    // Ring d is the square outline d steps away. With a distance of 0 or less there are no rings,
    // so each non-zero pixel forms its own group.
    for (int d = 1; d <= distance; ++d) {
        // k takes 2d values and each gives one position per side, 8d in all with no corner
        // repeated. For d = 1, k = 0 gives up, right, down, left, then k = 1 gives upper right,
        // lower right, lower left, upper left. This order decides the order of the points, so the
        // four calls may not be swapped.
        for (int k = 1 - d; k <= d; ++k) {
            visitRecursively(group, y - d, x + k, visited, image, distance);
            visitRecursively(group, y + k, x + d, visited, image, distance);
            visitRecursively(group, y + d, x - k, visited, image, distance);
            visitRecursively(group, y - k, x - d, visited, image, distance);
        }
    }
}

Groups groupedRecursively(const cv::Mat& image, int distance)
{
    cv::Mat visited = cv::Mat::zeros(image.size(), CV_8UC1);
    Groups groups;
    for (int y = 0; y < image.rows; ++y) {
        for (int x = 0; x < image.cols; ++x) {
            Points group;
            visitRecursively(group, y, x, visited, image, distance);
            // The group stays empty when the pixel is zero or already belongs to an earlier group.
            // Groups therefore come in raster order of their first pixel.
            if (!group.empty()) {
                groups.push_back(group);
            }
        }
    }
    return groups;
}
}

TEST(ExtractEdges, GroupsAsTheRecursiveVisitDoes)
{
    cv::RNG rng(26);
    for (int round = 0; round < 60; ++round) {
        // Sides are at most 24, so the reference recurses through no more than 24 * 24 = 576
        // pixels.
        cv::Mat noise(rng.uniform(1, 25), rng.uniform(1, 25), CV_8UC1);
        cv::randu(noise, 0, 100);
        // Noise runs from 0 to 99 and the threshold from 30 to 94, giving 0 or 255 masks from
        // about 69% set down to about 5%.
        const cv::Mat image = noise > rng.uniform(30, 95);
        const int distance = rng.uniform(-1, 4);
        ImgOpenCV input(image);
        ExtractEdges extract(distance);
        EXPECT_EQ(groupsOf(*extract.calculate(&input)), groupedRecursively(image, distance))
            << "round " << round << ", distance " << distance;
    }
}

// Each column of an 800 x 600 field of edges is one bend of a single chain:
// the visit runs along the top row, then down the last column, up the one
// before it, and so on, 480,000 pixels deep.
TEST(ExtractEdges, FollowsA480000PixelSnakeWithoutExhaustingTheStack)
{
    ImgOpenCV image(cv::Mat(600, 800, CV_8UC1, cv::Scalar(255)));
    ExtractEdges extract(1);
    const Vector<Vector<cv::Point_<int>>>& groups = *extract.calculate(&image);
    ASSERT_EQ(groups.size(), 1u);
    const Vector<cv::Point_<int>>& snake = groups.at(0);
    ASSERT_EQ(snake.size(), 480000u);

    std::size_t i = 0;
    int mismatches = 0;
    // Counts every mismatch but reports only the first five, so a wrong path does not print
    // thousands of lines. i has already moved on when the message is built, hence i - 1.
    const auto expect = [&](int x, int y) {
        if (snake.at(i++) != cv::Point_<int>(x, y) && mismatches++ < 5) {
            ADD_FAILURE() << "point " << i - 1 << " is " << snake.at(i - 1) << ", not (" << x << ", " << y << ")";
        }
    };
    for (int x = 0; x < 800; ++x) {
        expect(x, 0);
    }
    // Row 0 is already taken, so each column adds 599 points: 800 + 800 * 599 = 480,000. Column
    // 799 goes down from y = 1 to 599, and 798 comes back up from 599 to 1, because up is tried
    // before the other directions.
    for (int x = 799; x >= 0; --x) {
        const bool down = (799 - x) % 2 == 0;
        for (int step = 0; step < 599; ++step) {
            expect(x, down ? 1 + step : 599 - step);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(ExtractEdges, FindEdgeMarksTheVisitedPixelsInTheCallersMask)
{
    ExtractEdges extract(1);
    const cv::Mat image = pixelsAt({4, 3}, {{1, 1}, {2, 2}, {3, 0}});
    // Rows come first here, so this 3 x 4 mask matches the image made from the width-first size
    // {4, 3}.
    cv::Mat visited = cv::Mat::zeros(3, 4, CV_8UC1);
    Vector<cv::Point_<int>> group;
    extract.findEdge(group, 1, 1, visited, image, 1);
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(group.at(0), cv::Point_<int>(1, 1));
    EXPECT_EQ(group.at(1), cv::Point_<int>(2, 2));
    EXPECT_EQ(visited.at<unsigned char>(1, 1), 255);
    EXPECT_EQ(visited.at<unsigned char>(0, 1), 255) << "zero pixels probed are marked too";
    // Position (3, 0) is two columns from (1, 1) and two rows from (2, 2), outside the 3 x 3
    // surroundings of both.
    EXPECT_EQ(visited.at<unsigned char>(0, 3), 0) << "(3, 0) is two columns from any group pixel";

    // A second visit from a marked pixel adds nothing.
    extract.findEdge(group, 2, 2, visited, image, 1);
    EXPECT_EQ(group.size(), 2u);
}

TEST(ExtractEdges, EachCallReplacesTheGroupsInTheSameList)
{
    ImgOpenCV first(pixelsAt({3, 3}, {{0, 0}, {2, 2}}));
    ImgOpenCV second(pixelsAt({2, 2}, {{1, 1}}));
    ExtractEdges extract(0);
    iUnaryOperationG<ImgOpenCV, Vector<Vector<cv::Point_<int>>>>* asInterface = &extract;
    Vector<Vector<cv::Point_<int>>>* groups = asInterface->calculate(&first);
    EXPECT_EQ(groups->size(), 2u);
    // The same pointer comes back with new contents, so a caller has to read or copy the groups
    // before calling again.
    EXPECT_EQ(asInterface->calculate(&second), groups);
    EXPECT_EQ(groupsOf(*groups), Groups({{{1, 1}}}));
}

namespace
{
class ExtractEdgesRefusal : public testing::TestWithParam<RefusedInput>
{
};

// Scalar::all fills every channel, whereas Scalar(1) would set just the first. The pixels are all
// non-zero, so only the format can be the cause of a refusal.
cv::Mat ones(int type)
{
    return cv::Mat(3, 3, type, cv::Scalar::all(1));
}
}

TEST_P(ExtractEdgesRefusal, SetsStatusOneAndReturnsTheEmptiedList)
{
    ImgOpenCV good(cv::Mat(2, 2, CV_8UC1, cv::Scalar(1)));
    ImgOpenCV refused(GetParam().pixels);
    ExtractEdges extract(1);
    // Fills the list first, so that the size of 0 after the refusal shows it was emptied.
    Vector<Vector<cv::Point_<int>>>* groups = extract.calculate(&good);
    ASSERT_EQ(groups->size(), 1u);

    EXPECT_EQ(extract.calculate(GetParam().null ? nullptr : &refused), groups);
    EXPECT_EQ(groups->size(), 0u);
    EXPECT_EQ(extract.getStatus(), 1);
    // The prefix has the form GCC and Clang give typeid names: the length of the class name, 12,
    // then the name itself.
    EXPECT_EQ(extract.getStatusMessage(), QString("12ExtractEdges: ") + GetParam().message);

    EXPECT_EQ(extract.calculate(&good)->size(), 0u) << "refused until reset";
    extract.reset();
    EXPECT_EQ(extract.calculate(&good)->size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, ExtractEdgesRefusal,
    testing::Values(
        RefusedInput{"NULL image", true, cv::Mat(), "input is NULL"},
        RefusedInput{"empty image", false, cv::Mat(), "input has zero cols"},
        RefusedInput{"three channels", false, ones(CV_8UC3),
                     "input has wrong number of image channels(input has 3 channels instedOf 1 channels)"},
        RefusedInput{"two channels", false, ones(CV_8UC2),
                     "input has wrong number of image channels(input has 2 channels instedOf 1 channels)"},
        // The visit reads bytes: wider pixels were grouped by the wrong bytes.
        RefusedInput{"16 bits", false, ones(CV_16UC1),
                     "input has wrong type of image data(input has type=2 instedOf type = 0)"},
        RefusedInput{"floating point", false, ones(CV_32FC1),
                     "input has wrong type of image data(input has type=5 instedOf type = 0)"}));

TEST(ExtractEdges, IsCountedAndHoldsItsGroupsByValue)
{
    // Built before the snapshot, so the image belongs to the baseline and not to the changes.
    ImgOpenCV image(cv::Mat(3, 3, CV_8UC1, cv::Scalar(1)));
    CounterSnapshot snapshot;
    ExtractEdges* extract = new ExtractEdges(2);
    EXPECT_EQ(snapshot.changes().value("ExtractEdges"), 1);
    extract->calculate(&image);
    // The filter's own entry must still be the sole change after a calculate, so the groups it now
    // holds add no counted object.
    EXPECT_EQ(snapshot.changes().size(), 1) << snapshot.describeChanges();
    delete extract;
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}
