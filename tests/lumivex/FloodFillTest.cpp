/*
 * Checks which pixels a flood fill paints, how it refuses bad input and who holds the result. A
 * table of small images pins single rules, and a randomised test compares whole regions with
 * OpenCV's own fill. The components of a fill colour land in a three-channel pixel in reverse
 * order, so Scalar(1, 2, 3) is looked for as the bytes (3, 2, 1). fillArea returns a pointer to
 * one image that later calls on the same object paint again, so a test must take its counts before
 * the next call.
 */
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Operations/FloodFill.h"
#include "samples/CounterSnapshot.h"
#include "support/PixelCompare.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <functional>
#include <memory>
#include <ostream>

using Morvane::CV::FloodFill;

namespace
{
// The pixels that carry the fill bytes.
cv::Mat paintedPixels(const cv::Mat& painted, const cv::Scalar& fillBytes)
{
    cv::Mat mask;
    // With equal lower and upper bounds, inRange gives 255 only where each channel matches
    // exactly, and 0 elsewhere.
    cv::inRange(painted, fillBytes, fillBytes, mask);
    return mask;
}

struct Example
{
    const char* title;
    cv::Mat image;
    cv::Point seed;
    // Given in the reverse of the stored channel order; a one-channel image uses the third
    // component.
    cv::Scalar fillColor;
    int tolerance;
    // Mode 0 measures the tolerance from the seed's colour, mode 1 from pixel to neighbouring
    // pixel.
    int mode;
    // The image as the fill leaves it.
    cv::Mat expected;

    friend void PrintTo(const Example& e, std::ostream* os) { *os << e.title; }
};

class FloodFillExamples : public testing::TestWithParam<Example>
{
};

cv::Mat greyRow(std::initializer_list<int> values, int type)
{
    cv::Mat row(1, static_cast<int>(values.size()), type);
    int x = 0;
    for (int v : values) {
        // col() is a view into row's own pixels, so setTo writes through it; the same holds for
        // row(i).col(i) in the helpers below.
        row.col(x++).setTo(cv::Scalar::all(v));
    }
    return row;
}

// A 5 x 5 image of 100 with a brighter line on its falling diagonal.
cv::Mat diagonal(int type, int line)
{
    cv::Mat m(5, 5, type, cv::Scalar::all(100));
    for (int i = 0; i < 5; ++i) {
        m.row(i).col(i).setTo(cv::Scalar::all(line));
    }
    return m;
}

cv::Mat withPixel(cv::Mat m, cv::Point p, cv::Scalar value)
{
    // A Mat passed by value still shares its pixels with the caller's, so without the clone the
    // caller's image would change too.
    m = m.clone();
    // A Point is x then y, while a Mat is addressed row first: {1, 2} means row 2, column 1.
    m.row(p.y).col(p.x).setTo(value);
    return m;
}
}

TEST_P(FloodFillExamples, PaintTheRegionOfTheSeed)
{
    const Example& e = GetParam();
    ImgOpenCV image(e.image);
    cv::Point_<int> seed = e.seed;
    FloodFill fill(e.fillColor, e.tolerance, e.mode);
    ImgOpenCV* painted = fill.fillArea(&image, &seed);
    ASSERT_NE(painted, nullptr);
    EXPECT_EQ(fill.getStatus(), 0);
    EXPECT_TRUE(PixelCompare::samePixels(*painted->getDataConst(), e.expected))
        << *painted->getDataConst() << "\n!=\n" << e.expected;
    // Neither the source image nor the caller's seed may be altered by a fill.
    EXPECT_TRUE(PixelCompare::samePixels(*image.getDataConst(), e.image));
    EXPECT_EQ(seed, cv::Point_<int>(e.seed));
}

// On the ramp with tolerance 2, mode 1 accepts each step of 2 and paints all five pixels; mode 0
// accepts 12 but not 14, which is 4 from the seed's 10. The seed is painted even at tolerance -1.
// A neighbour that already has one byte in common with the fill is not entered, so the all-255
// image gets a single painted pixel despite tolerance 255. In the last case 300.7 becomes 300 -
// 256 = 44, -1 becomes 255 and 1e12 becomes 0, stored reversed as (0, 255, 44).
INSTANTIATE_TEST_SUITE_P(
    Cases, FloodFillExamples,
    testing::Values(
        Example{"mode 1 follows a ramp", greyRow({10, 12, 14, 16, 18}, CV_8UC3), {0, 0}, cv::Scalar(0, 0, 0), 2, 1,
                greyRow({0, 0, 0, 0, 0}, CV_8UC3)},
        Example{"mode 0 stays near the seed", greyRow({10, 12, 14, 16, 18}, CV_8UC3), {0, 0}, cv::Scalar(0, 0, 0), 2,
                0, greyRow({0, 0, 14, 16, 18}, CV_8UC3)},
        Example{"a seed unlike its neighbours", withPixel(cv::Mat(4, 4, CV_8UC3, cv::Scalar::all(50)), {1, 2},
                                                          cv::Scalar::all(90)),
                {1, 2}, cv::Scalar(1, 2, 3), 10, 0,
                withPixel(cv::Mat(4, 4, CV_8UC3, cv::Scalar::all(50)), {1, 2}, cv::Scalar(3, 2, 1))},
        Example{"negative tolerance paints only the seed", cv::Mat(3, 3, CV_8UC1, cv::Scalar(7)), {1, 1},
                cv::Scalar(0, 0, 200), -1, 0, withPixel(cv::Mat(3, 3, CV_8UC1, cv::Scalar(7)), {1, 1}, 200)},
        Example{"a region sharing a byte with the fill", cv::Mat(3, 4, CV_8UC3, cv::Scalar::all(255)), {2, 1},
                cv::Scalar(255, 0, 0), 255, 0,
                withPixel(cv::Mat(3, 4, CV_8UC3, cv::Scalar::all(255)), {2, 1}, cv::Scalar(0, 0, 255))},
        Example{"the seed is painted when it has the fill colour already", cv::Mat(2, 2, CV_8UC1, cv::Scalar(9)),
                {0, 0}, cv::Scalar(0, 0, 9), 0, 0, cv::Mat(2, 2, CV_8UC1, cv::Scalar(9))},
        Example{"diagonal neighbours join", diagonal(CV_8UC3, 180), {2, 2}, cv::Scalar(0, 0, 0), 5, 0,
                diagonal(CV_8UC3, 0)},
        Example{"one channel takes the third component", diagonal(CV_8UC1, 180), {4, 4}, cv::Scalar(1, 2, 3), 0, 0,
                diagonal(CV_8UC1, 3)},
        Example{"components past a byte keep their low 8 bits", cv::Mat(1, 2, CV_8UC3, cv::Scalar::all(40)),
                {0, 0}, cv::Scalar(300.7, -1, 1e12), 0, 0, cv::Mat(1, 2, CV_8UC3, cv::Scalar(0, 255, 44))}));

TEST(FloodFill, ModeZeroPaintsTheEightConnectedRegionWithinTheTolerance)
{
    // The fixed seed repeats the sizes, tolerances and seed points on each run. The pixel levels
    // come from cv::randu, which draws on OpenCV's default generator instead of this one.
    cv::RNG rng(25);
    for (int round = 0; round < 30; ++round) {
        const int type = round % 2 == 0 ? CV_8UC1 : CV_8UC3;
        // Few levels, so regions of every shape appear; 255 never does, so no
        // channel equals the fill.
        cv::Mat levels(rng.uniform(1, 30), rng.uniform(1, 30), CV_8UC(CV_MAT_CN(type)));
        // The one-channel view shares memory with levels, so filling it gives each channel of a
        // pixel its own random level.
        cv::Mat elements = levels.reshape(1);
        cv::randu(elements, 0, 4);
        // randu excludes its upper bound, so levels run from 0 to 3 and the largest byte is 3 * 20
        // + 100 = 160. Neighbouring levels lie 20 apart: a tolerance of 25 spans one step and 44
        // spans two.
        const cv::Mat image = levels * 20 + 100;
        const int tolerance = rng.uniform(0, 45);
        cv::Point seed(rng.uniform(0, image.cols), rng.uniform(0, image.rows));

        // OpenCV's own fill with a range fixed at the seed's colour is the reference.
        cv::Mat reference = cv::Mat::zeros(image.rows + 2, image.cols + 2, CV_8UC1);
        cv::Mat scratch = image.clone();
        // The 8 asks for diagonal neighbours as well, MASK_ONLY leaves scratch unpainted, and 255
        // << 8 is the value written into the mask. That matches the 255 paintedPixels gives, so
        // the two masks compare directly.
        cv::floodFill(scratch, reference, seed, cv::Scalar(), nullptr, cv::Scalar::all(tolerance),
                      cv::Scalar::all(tolerance), 8 | cv::FLOODFILL_FIXED_RANGE | cv::FLOODFILL_MASK_ONLY | (255 << 8));

        ImgOpenCV input(image);
        cv::Point_<int> at = seed;
        FloodFill fill(cv::Scalar(255, 255, 255), tolerance, 0);
        ImgOpenCV* painted = fill.fillArea(&input, &at);
        ASSERT_NE(painted, nullptr);
        const cv::Mat mask = paintedPixels(*painted->getDataConst(), cv::Scalar::all(255));
        // floodFill needs a mask one pixel larger on each side, so image pixel (0, 0) sits at (1,
        // 1) and the border is cut off here.
        EXPECT_TRUE(PixelCompare::samePixels(mask, reference(cv::Rect(1, 1, image.cols, image.rows))))
            << "round " << round;
    }
}

TEST(FloodFill, PaintsAWholeLargeImageWithoutRecursing)
{
    // The image is uniform, so one region holds 800 * 600 = 480000 pixels; a fill that nested one
    // call per pixel could exhaust the stack.
    ImgOpenCV image(cv::Mat(600, 800, CV_8UC3, cv::Scalar(30, 40, 50)));
    cv::Point_<int> seed(799, 0);
    FloodFill fill(cv::Scalar(1, 2, 3), 0, 1);
    ImgOpenCV* painted = fill.fillArea(&image, &seed);
    ASSERT_NE(painted, nullptr);
    EXPECT_EQ(cv::countNonZero(paintedPixels(*painted->getDataConst(), cv::Scalar(3, 2, 1))), 800 * 600);
}

TEST(FloodFill, EachCallPaintsAFreshCopyIntoTheSameImage)
{
    ImgOpenCV image(cv::Mat(3, 6, CV_8UC1, cv::Scalar(10)));
    // A wall of 200 in column 3 splits the image: columns 0 to 2 hold 3 * 3 = 9 pixels, columns 4
    // and 5 hold 3 * 2 = 6.
    image.getData()->col(3).setTo(200);
    FloodFill fill(cv::Scalar(0, 0, 1), 0, 0);
    // Both interface pointers refer to the same object, so the calls through them share one result
    // image.
    iBinaryOperationG<ImgOpenCV, cv::Point_<int>, ImgOpenCV>* asBinary = &fill;
    iFloodFill* asFill = &fill;
    cv::Point_<int> left(0, 0);
    cv::Point_<int> right(5, 2);
    ImgOpenCV* painted = asBinary->calculate(&image, &left);
    ASSERT_NE(painted, nullptr);
    EXPECT_EQ(cv::countNonZero(*painted->getDataConst() == 1), 9);
    // The same pointer comes back, so a caller who wants to keep a result must copy it before the
    // next call.
    EXPECT_EQ(asFill->fillArea(&image, &right), painted);
    const cv::Mat& second = *painted->getDataConst();
    EXPECT_EQ(cv::countNonZero(second == 1), 6);
    EXPECT_EQ(cv::countNonZero(second.colRange(0, 3) == 10), 9) << "the first call's paint is gone";
    EXPECT_EQ(asBinary->getUnit(), asFill->getUnit());
}

namespace
{
struct Refusal
{
    const char* title;
    // A factory, so the image is made when the test runs and not when the table is built. The
    // caller owns what it returns, which may be null.
    std::function<ImgOpenCV*()> image;
    // When false the test passes a null seed and the seed field is not used.
    bool withSeed;
    cv::Point seed;
    // The text after the class prefix, which the test adds itself.
    const char* message;

    friend void PrintTo(const Refusal& r, std::ostream* os) { *os << r.title; }
};

class FloodFillRefusal : public testing::TestWithParam<Refusal>
{
};

ImgOpenCV* made(int type)
{
    // The caller must delete it. The test relies on this size and value: it counts 4 * 6 = 24
    // pixels and looks for fives in each channel.
    return new ImgOpenCV(cv::Mat(4, 6, type, cv::Scalar::all(5)));
}
}

// Precedes the messages for a wrong pixel type or seed; those for a null or empty image come
// without it.
#define FILL_ERROR "Error from Morvane::CV::FloodFill::fillArea(ImgOpenCV* image, cv::Point_<int>* seed): "

// The seed was painted before any test: outside the image that wrote out of
// bounds, and images of other pixels were read as bytes of one or three.
TEST_P(FloodFillRefusal, SetsStatusOneAndPaintsNothing)
{
    const Refusal& r = GetParam();
    std::unique_ptr<ImgOpenCV> image(r.image());
    cv::Point_<int> seed = r.seed;
    ImgOpenCV good(cv::Mat(4, 6, CV_8UC1, cv::Scalar(5)));
    cv::Point_<int> inside(0, 0);
    FloodFill fill(cv::Scalar(0, 0, 9), 0, 0);
    // A good result made first shows whether a refusal disturbs it. The image is uniform, so all
    // 24 pixels turn to 9.
    ImgOpenCV* earlier = fill.fillArea(&good, &inside);
    ASSERT_NE(earlier, nullptr);

    EXPECT_EQ(fill.fillArea(image.get(), r.withSeed ? &seed : nullptr), nullptr);
    EXPECT_EQ(fill.getStatus(), 1);
    // The prefix is the class name as GCC and Clang mangle it, each part preceded by its length: 7
    // for Morvane, 2 for CV, 9 for FloodFill.
    EXPECT_EQ(fill.getStatusMessage(), QString("N7Morvane2CV9FloodFillE: ") + r.message);
    EXPECT_EQ(cv::countNonZero(*earlier->getDataConst() == 9), 24);
    if (image && !image->getDataConst()->empty()) {
        // reshape(1) lays the channels out as single bytes, so a three-channel image must still
        // hold 24 * 3 = 72 fives. Null and empty images have nothing to count.
        EXPECT_EQ(cv::countNonZero(image->getDataConst()->reshape(1) == 5), 24 * image->getDataConst()->channels());
    }

    // Regression: one refusal used to refuse every later call until reset,
    // and a host that never looks at the status read through NULL. Only the
    // bad call is refused; the status and first message stay until reset.
    ImgOpenCV halves(cv::Mat(4, 6, CV_8UC1, cv::Scalar(5)));
    // Only columns 0 to 2 can now be reached from the seed, so the count must fall from 24 to 3 *
    // 4 = 12. That shows the call really painted and did not just hand back the old result.
    halves.getData()->colRange(3, 6).setTo(77);
    EXPECT_EQ(fill.fillArea(&halves, &inside), earlier);
    EXPECT_EQ(cv::countNonZero(*earlier->getDataConst() == 9), 12);
    EXPECT_EQ(fill.fillArea(image.get(), r.withSeed ? &seed : nullptr), nullptr);
    EXPECT_EQ(fill.getStatus(), 1);
    EXPECT_EQ(fill.getStatusMessage(), QString("N7Morvane2CV9FloodFillE: ") + r.message);
    fill.reset();
    EXPECT_EQ(fill.fillArea(&good, &inside), earlier);
    EXPECT_EQ(fill.getStatus(), 0);
}

// OpenCV numbers a type as its depth plus 8 for each channel after the first: CV_16UC1 is 2,
// CV_8UC2 is 8 and CV_8UC4 is 3 * 8 = 24. Sizes in the messages read columns x rows, so x may be 0
// to 5 and y 0 to 3; seeds at x = 6 and y = 4 are the first ones outside.
INSTANTIATE_TEST_SUITE_P(
    Messages, FloodFillRefusal,
    testing::Values(Refusal{"NULL image", [] { return nullptr; }, true, {0, 0}, "image is NULL"},
                    Refusal{"empty image", [] { return new ImgOpenCV; }, true, {0, 0}, "image has zero cols"},
                    Refusal{"16-bit image", [] { return made(CV_16UC1); }, true, {0, 0},
                            FILL_ERROR "image has type 2, not CV_8UC1 or CV_8UC3"},
                    Refusal{"four channels", [] { return made(CV_8UC4); }, true, {0, 0},
                            FILL_ERROR "image has type 24, not CV_8UC1 or CV_8UC3"},
                    Refusal{"two channels", [] { return made(CV_8UC2); }, true, {0, 0},
                            FILL_ERROR "image has type 8, not CV_8UC1 or CV_8UC3"},
                    Refusal{"NULL seed", [] { return made(CV_8UC3); }, false, {0, 0}, FILL_ERROR "seed is NULL"},
                    Refusal{"seed left of the image", [] { return made(CV_8UC3); }, true, {-1, 2},
                            FILL_ERROR "seed (-1, 2) lies outside the image (6 x 4)"},
                    Refusal{"seed on the right edge", [] { return made(CV_8UC1); }, true, {6, 0},
                            FILL_ERROR "seed (6, 0) lies outside the image (6 x 4)"},
                    Refusal{"seed below the image", [] { return made(CV_8UC1); }, true, {0, 4},
                            FILL_ERROR "seed (0, 4) lies outside the image (6 x 4)"},
                    Refusal{"seed above the image", [] { return made(CV_8UC3); }, true, {3, -7},
                            FILL_ERROR "seed (3, -7) lies outside the image (6 x 4)"}));

TEST(FloodFill, IsCountedUnderItsQualifiedNameAndHoldsItsImageByValue)
{
    // Must be taken before the object is made, because changes() reports counts relative to this
    // moment.
    CounterSnapshot snapshot;
    iFloodFill* fill = new FloodFill(cv::Scalar(1, 2, 3), 4, 1);
    EXPECT_EQ(snapshot.changes().value("Morvane::CV::FloodFill"), 1);
    EXPECT_FALSE(snapshot.changes().contains("ImgOpenCV"));
    // Deleting through the interface must run the full destructor, or the count would not return
    // to its starting value.
    delete fill;
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}
