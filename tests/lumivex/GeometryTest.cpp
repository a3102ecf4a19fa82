/*
 * Checks the integer geometry helpers: rounding to int, the distance between two points, the angle
 * at a middle point, and the pixels on a line between two points. Tables of worked cases cover the
 * places where a result tips over, such as halves, the ends of the int range and ties between two
 * pixels. Rounding, distance and lines also run over random input, compared with a second formula
 * or with properties that a path must have; fixed seeds make a failure repeat. The helpers are
 * called without an object, and only the counting test creates one.
 */
#include "lumivex/Utils/Bressenham.h"
#include "lumivex/Utils/mymath.h"
#include "samples/CounterSnapshot.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <ios>
#include <limits>
#include <ostream>
#include <vector>

TEST(mymath, RoundTakesHalvesAwayFromZero)
{
    const std::vector<std::pair<double, int>> cases = {{0.0, 0},  {2.5, 3},    {-2.5, -3}, {0.49, 0},
                                                       {-0.49, 0}, {0.5, 1},   {-0.5, -1}, {112.5, 113},
                                                       {1.4999, 1}, {-7.51, -8}};
    for (const auto& [x, expected] : cases) {
        EXPECT_EQ(mymath::round(x), expected) << x;
    }
}

namespace
{
// The formula as it stood, defined only where the rounded magnitude fits an
// int: the values it gave there must not move.
int roundAsBefore(double x)
{
    if (x == 0) {
        return 0;
    }
    if (x > 0) {
        return static_cast<int>(std::floor(x + 0.5));
    }
    // Negative input is mirrored, rounded and negated, so halves move away from zero: -2.5 gives
    // floor(3.0) = 3 and then -3, where floor(-2.5 + 0.5) would give -2.
    return -static_cast<int>(std::floor(0.5 - x));
}
}

TEST(mymath, RoundKeepsEveryValueInsideTheIntRangeBitForBit)
{
    // Adding 0.5 to this number rounds up to exactly 1.0 in double arithmetic, so the formula
    // returns 1 although the input is below one half. That result is one of the values to be kept.
    const double largestBelowHalf = std::nextafter(0.5, 0.0);
    // The last entries sit just inside the range of the formula. INT_MAX + 0.5 itself would make
    // 2147483648, which no longer fits, so its lower neighbour is used.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  largestBelowHalf,
                                  -largestBelowHalf,
                                  std::nextafter(1.5, 0.0),
                                  1e-300,
                                  -1e-300,
                                  INT_MAX - 0.5,
                                  std::nextafter(INT_MAX + 0.5, 0.0),
                                  INT_MAX,
                                  -INT_MAX - 0.49};
    // Covers the whole and half numbers from -500 to 500, each with a neighbour just above and
    // just below, because the result changes at the halves.
    for (int i = -1000; i <= 1000; ++i) {
        values.push_back(i / 2.0);
        values.push_back(i / 2.0 + 1e-9);
        values.push_back(i / 2.0 - 1e-9);
    }
    cv::RNG rng(23);
    for (int i = 0; i < 2000; ++i) {
        values.push_back(rng.uniform(-2147483647.0, 2147483647.0));
    }
    for (double x : values) {
        // Hexadecimal output shows the exact double, as neighbours around a half would look alike
        // in the default decimal form.
        EXPECT_EQ(mymath::round(x), roundAsBefore(x)) << std::hexfloat << x;
    }
}

// Regression: the old formula converted doubles past the int range to int,
// and negated INT_MIN for a Circle centred at x = -2147483647.5; each is
// undefined behaviour, which UBSan stops. INT_MIN itself is now reached.
TEST(mymath, RoundHoldsValuesPastTheIntRangeAtItsEndsAndNaNAtTheLowEnd)
{
    const double inf = std::numeric_limits<double>::infinity();
    // 1e19 lies beyond a signed 64-bit integer too, so converting through a wider integer type
    // before clamping would not be enough. INT_MIN - 0.5 would round away from zero to one below
    // INT_MIN and is held there, while its neighbour towards zero reaches INT_MIN by ordinary
    // rounding.
    const std::vector<std::pair<double, int>> cases = {
        {-2147483647.5, INT_MIN},  {INT_MIN, INT_MIN},       {std::nextafter(INT_MIN - 0.5, 0.0), INT_MIN},
        {INT_MAX + 0.5, INT_MAX},  {INT_MIN - 0.5, INT_MIN}, {2147483648.0, INT_MAX},
        {-2147483649.0, INT_MIN},  {1e300, INT_MAX},         {-1e300, INT_MIN},
        {inf, INT_MAX},            {-inf, INT_MIN},          {std::nan(""), INT_MIN},
        {-std::nan(""), INT_MIN},  {1e19, INT_MAX},          {-1e19, INT_MIN}};
    for (const auto& [x, expected] : cases) {
        EXPECT_EQ(mymath::round(x), expected) << x;
    }
}

TEST(mymath, VectorLengthIsTheTruncatedRoot)
{
    struct Case
    {
        cv::Point a;
        cv::Point b;
        int expected;
    };
    // The root is cut and not rounded: (2, 2) has length 2.83 and gives 2. In the last case each
    // coordinate differs by 4294967295, which does not fit an int, and the length of about 6.07e9
    // is held at INT_MAX.
    const std::vector<Case> cases = {
        {{0, 0}, {1, 1}, 1},
        {{0, 0}, {3, 4}, 5},
        {{3, 4}, {0, 0}, 5},
        {{0, 0}, {2, 2}, 2},
        {{-5, -5}, {-5, -5}, 0},
        // Squares beyond 32 bits: 2.5e9 and 5e9.
        {{0, 0}, {40000, 30000}, 50000},
        {{-50000, 0}, {0, 50000}, 70710},
        // Two below the square of 134234114: the floating root rounds up to it.
        {{0, 0}, {134234113, 16385}, 134234113},
        {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, INT_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mymath::vectorLength(c.a, c.b), c.expected) << c.a << " " << c.b;
    }

    cv::RNG rng(7);
    for (int i = 0; i < 200; ++i) {
        const cv::Point a(rng.uniform(-100000, 100000), rng.uniform(-100000, 100000));
        const cv::Point b(rng.uniform(-100000, 100000), rng.uniform(-100000, 100000));
        // The cast turns the first factor into a long double before the multiplication.
        // Differences come close to 200000, and their squares, near 4e10, would overflow an int.
        const long double exact = std::sqrt(static_cast<long double>(a.x - b.x) * (a.x - b.x) +
                                            static_cast<long double>(a.y - b.y) * (a.y - b.y));
        EXPECT_EQ(mymath::vectorLength(a, b), static_cast<int>(std::floor(exact))) << a << " " << b;
    }
}

namespace
{
// Three points with the vertex at b and the angle in degrees. The order of a and c counts:
// exchanging them turns the right angle of the first case into the rest of the full turn, about
// 270.
struct Angle
{
    const char* title;
    cv::Point a;
    cv::Point b;
    cv::Point c;
    double expected;

    friend void PrintTo(const Angle& c, std::ostream* os) { *os << c.title; }
};

class CalcAngle : public testing::TestWithParam<Angle>
{
};
}

TEST_P(CalcAngle, GivesTheAngleAtTheMiddlePoint)
{
    const Angle& c = GetParam();
    // The tolerance is about a hundred times smaller than the offset of 1e-7 that the degree
    // factor causes, so this fixes the factor as well: a result of exactly 90 would fail.
    EXPECT_NEAR(mymath::calcAngle(c.a, c.b, c.c), c.expected, 1e-9);
}

// The degree factor is 180 / 3.14159265, so right angles come out a little
// off 90 and 270.
INSTANTIATE_TEST_SUITE_P(
    Quadrants, CalcAngle,
    testing::Values(Angle{"right angle", {0, 1}, {0, 0}, {1, 0}, 90.00000010284},
                    Angle{"mirrored right angle", {1, 0}, {0, 0}, {0, 1}, 269.99999989716},
                    Angle{"straight through b", {-1, 0}, {0, 0}, {1, 0}, 360},
                    Angle{"both on one side", {1, 0}, {0, 0}, {2, 0}, 0},
                    Angle{"sharp", {1, 1}, {0, 0}, {1, 0}, 45.00000005142},
                    Angle{"obtuse", {-1, 1}, {0, 0}, {1, 0}, 134.99999994858},
                    Angle{"reflex", {-1, -1}, {0, 0}, {1, 0}, 225.00000005142},
                    Angle{"fourth quadrant", {1, -1}, {0, 0}, {1, 0}, 314.99999994858},
                    Angle{"a on b has no direction", {3, 3}, {3, 3}, {5, 3}, 0},
                    Angle{"c on b has no direction", {1, 3}, {3, 3}, {3, 3}, 0}));

TEST(mymath, RightAngleIsNotExactlyNinety)
{
    // Code that tests a result for equality with 90 misses a true right angle and needs a
    // tolerance.
    EXPECT_NE(mymath::calcAngle({0, 1}, {0, 0}, {1, 0}), 90.0);
    EXPECT_GT(mymath::calcAngle({0, 1}, {0, 0}, {1, 0}), 90.0);
}

namespace
{
struct Path
{
    const char* title;
    cv::Point p1;
    cv::Point p2;
    std::vector<cv::Point> expected;

    friend void PrintTo(const Path& c, std::ostream* os) { *os << c.title; }
};

class BressenhamPath : public testing::TestWithParam<Path>
{
};
}

TEST_P(BressenhamPath, ListsThePixelsInWalkOrder)
{
    const Path& c = GetParam();
    const QList<cv::Point_<int>> path = Bressenham::getPath(c.p1, c.p2);
    EXPECT_EQ(std::vector<cv::Point>(path.begin(), path.end()), c.expected);
}

// A path does not always begin at p1. Lines that are at least as wide as high are listed from the
// smaller x, steeper ones from the smaller y. The two zero error cases fix the ties: from (0, 0)
// to (2, 1) the line passes y = 0.5 at x = 1 and steps to 1, while from (0, 0) to (1, 2) it passes
// x = 0.5 at y = 1 and stays at 0.
INSTANTIATE_TEST_SUITE_P(
    Walks, BressenhamPath,
    testing::Values(Path{"shallow", {0, 0}, {3, 1}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
                    Path{"shallow backwards", {3, 1}, {0, 0}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
                    Path{"steep", {0, 0}, {1, 3}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
                    Path{"x major steps at zero error", {0, 0}, {2, 1}, {{0, 0}, {1, 1}, {2, 1}}},
                    Path{"y major waits at zero error", {0, 0}, {1, 2}, {{0, 0}, {0, 1}, {1, 2}}},
                    Path{"anti-diagonal", {0, 3}, {3, 0}, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},
                    Path{"steep falling", {2, 0}, {0, 3}, {{2, 0}, {1, 1}, {1, 2}, {0, 3}}},
                    Path{"vertical upwards", {4, 5}, {4, 2}, {{4, 2}, {4, 3}, {4, 4}, {4, 5}}},
                    Path{"one point", {7, -2}, {7, -2}, {{7, -2}}}));

TEST(Bressenham, PathsAreUnbrokenAndJoinTheirEnds)
{
    cv::RNG rng(11);
    for (int i = 0; i < 300; ++i) {
        const cv::Point p1(rng.uniform(-40, 40), rng.uniform(-40, 40));
        const cv::Point p2(rng.uniform(-40, 40), rng.uniform(-40, 40));
        const QList<cv::Point_<int>> path = Bressenham::getPath(p1, p2);
        // The longer axis fixes the length: from (-2, 3) to (5, 1) the differences are 7 and 2, so
        // the path has 8 pixels. A single point gives 0 steps and 1 pixel.
        const int steps = std::max(std::abs(p2.x - p1.x), std::abs(p2.y - p1.y));
        ASSERT_EQ(path.size(), steps + 1) << p1 << " " << p2;
        // Either direction is accepted, since the walk may begin at p2.
        EXPECT_TRUE((path.first() == p1 && path.last() == p2) || (path.first() == p2 && path.last() == p1));
        for (int k = 1; k < path.size(); ++k) {
            const cv::Point step = path[k] - path[k - 1];
            // Diagonal neighbours count as joined. Together with the fixed length and the matching
            // ends, this forces each step to advance along the longer axis, so no pixel can appear
            // twice.
            EXPECT_LE(std::max(std::abs(step.x), std::abs(step.y)), 1) << p1 << " " << p2;
        }
    }
}

TEST(Bressenham, IsCountedUnderItsName)
{
    CounterSnapshot snapshot;
    auto* bressenham = new Bressenham;
    EXPECT_EQ(snapshot.changes().value("Bressenham"), 1);
    // Deleted by hand so that the object is gone before the counts are compared again.
    delete bressenham;
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}
