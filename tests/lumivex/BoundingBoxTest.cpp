/*
 * Checks the unit that finds the bounding box of the largest non-zero region in an 8-bit
 * single-channel image. Painted scenes fix which region wins and how the image border is treated,
 * and refused inputs fix the messages. The unit hands out one rectangle of its own and overwrites
 * it on each call. A refusal still returns that rectangle, emptied, so callers have to look at the
 * status to tell it from a black image.
 */
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Operations/CreateBound.h"
#include "samples/CounterSnapshot.h"
#include "support/RefusedInput.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <functional>
#include <ostream>

namespace
{
// One picture and its box; draw paints on a black canvas 100 wide and 80 high, and expected is x,
// y, width, height.
struct Scene
{
    const char* title;
    std::function<void(cv::Mat&)> draw;
    cv::Rect expected;

    friend void PrintTo(const Scene& s, std::ostream* os) { *os << s.title; }
};

class CreateBoundScene : public testing::TestWithParam<Scene>
{
};
}

TEST_P(CreateBoundScene, FindsTheBoxOfTheLargestRegionAndLeavesTheInputAlone)
{
    cv::Mat pixels(80, 100, CV_8UC1, cv::Scalar(0));
    GetParam().draw(pixels);
    ImgOpenCV image(pixels);
    CreateBound bound;
    cv::Rect_<int>* rect = bound.calculate(&image);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(*rect, GetParam().expected);
    EXPECT_EQ(cv::norm(*image.getDataConst(), pixels, cv::NORM_INF), 0);
    EXPECT_EQ(bound.getStatus(), 0);
}

// Any non-zero value counts, as the pair of pixels set to 1 shows, but a lone pixel gives the same
// empty box as a black image. The full-width layer covers columns 0 to 99 and loses both ends,
// leaving x = 1 and width 98; its rows 10 to 19 touch no border, so the height stays 10. The
// corner square loses column 99 and row 79, leaving 9 by 9.
INSTANTIATE_TEST_SUITE_P(
    Regions, CreateBoundScene,
    testing::Values(
        Scene{"all zero", [](cv::Mat&) {}, cv::Rect(0, 0, 0, 0)},
        Scene{"single pixel", [](cv::Mat& m) { m.at<uchar>(30, 40) = 255; }, cv::Rect(0, 0, 0, 0)},
        Scene{"two pixels", [](cv::Mat& m) { m(cv::Rect(40, 30, 2, 1)).setTo(1); }, cv::Rect(40, 30, 2, 1)},
        Scene{"solid square", [](cv::Mat& m) { m(cv::Rect(30, 40, 20, 10)).setTo(255); }, cv::Rect(30, 40, 20, 10)},
        Scene{"larger of two regions",
              [](cv::Mat& m) {
                  m(cv::Rect(2, 2, 10, 10)).setTo(255);
                  // 150 pixels against 100 in the square above, so this one wins although it is
                  // lower.
                  m(cv::Rect(50, 20, 30, 5)).setTo(255);
              },
              cv::Rect(50, 20, 30, 5)},
        Scene{"region in a hole does not count",
              [](cv::Mat& m) {
                  // The painting order matters: a block, a hole cut into it, then an island inside
                  // the hole. The box is that of the outer ring.
                  m(cv::Rect(10, 10, 40, 40)).setTo(255);
                  m(cv::Rect(15, 15, 30, 30)).setTo(0);
                  m(cv::Rect(20, 20, 20, 20)).setTo(255);
              },
              cv::Rect(10, 10, 40, 40)},
        // The contour search treats the outer frame as background.
        Scene{"layer across the whole width loses its edge columns",
              [](cv::Mat& m) { m.rowRange(10, 20).setTo(255); }, cv::Rect(1, 10, 98, 10)},
        Scene{"region in a corner loses its edge pixels",
              [](cv::Mat& m) { m(cv::Rect(90, 70, 10, 10)).setTo(255); }, cv::Rect(90, 70, 9, 9)}));

TEST(CreateBound, ReturnsTheSameRectangleWithTheLatestBox)
{
    cv::Mat first(20, 20, CV_8UC1, cv::Scalar(0));
    first(cv::Rect(2, 3, 4, 5)).setTo(255);
    cv::Mat second(20, 20, CV_8UC1, cv::Scalar(0));
    second(cv::Rect(6, 7, 8, 9)).setTo(255);
    ImgOpenCV a(first);
    ImgOpenCV b(second);
    CreateBound bound;
    iUnaryOperationG<ImgOpenCV, cv::Rect_<int>>* operation = &bound;
    cv::Rect_<int>* rect = operation->calculate(&a);
    // Checked before the next call, which overwrites the rectangle behind this pointer.
    EXPECT_EQ(*rect, cv::Rect(2, 3, 4, 5));
    EXPECT_EQ(operation->calculate(&b), rect);
    EXPECT_EQ(*rect, cv::Rect(6, 7, 8, 9));
    EXPECT_EQ(operation->getUnit(), static_cast<Unit*>(&bound));
}

namespace
{
class CreateBoundRefusal : public testing::TestWithParam<RefusedInput>
{
};
}

TEST_P(CreateBoundRefusal, SetsStatusOneAndAnEmptyRectangle)
{
    const RefusedInput& r = GetParam();
    cv::Mat good(10, 10, CV_8UC1, cv::Scalar(0));
    good(cv::Rect(2, 2, 5, 5)).setTo(255);
    ImgOpenCV goodImage(good);
    ImgOpenCV refused(r.pixels);
    CreateBound bound;
    // Fills the rectangle with a real box first, so the empty one below proves that a refusal
    // clears it.
    bound.calculate(&goodImage);

    // For the null case the refused image is built from an empty matrix but not passed.
    cv::Rect_<int>* rect = bound.calculate(r.null ? nullptr : &refused);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(*rect, cv::Rect(0, 0, 0, 0));
    EXPECT_EQ(bound.getStatus(), 1);
    EXPECT_EQ(bound.getStatusMessage(), QString("11CreateBound: ") + r.message);

    // The unit reads no status of its own: a good image is still measured.
    EXPECT_EQ(*bound.calculate(&goodImage), cv::Rect(2, 2, 5, 5));
}

// The numbers are OpenCV type codes: three 8-bit channels give 0 + (3 - 1) * 8 = 16, one 16-bit
// unsigned channel gives 2, and the accepted 8-bit single channel is 0.
INSTANTIATE_TEST_SUITE_P(
    NullEmptyAndNotBinary, CreateBoundRefusal,
    testing::Values(RefusedInput{"null", true, cv::Mat(), "input is NULL"},
                    RefusedInput{"empty", false, cv::Mat(), "input has zero cols"},
                    RefusedInput{"colour", false, cv::Mat(10, 10, CV_8UC3, cv::Scalar(0, 255, 0)),
                                 "input has wrong type of image data(input has type=16 instedOf type = 0)"},
                    RefusedInput{"16-bit", false, cv::Mat(10, 10, CV_16UC1, cv::Scalar(255)),
                                 "input has wrong type of image data(input has type=2 instedOf type = 0)"}));

TEST(CreateBound, IsCountedAndFreesItsCopy)
{
    CounterSnapshot snapshot;
    auto* bound = new CreateBound;
    EXPECT_EQ(snapshot.changes().value("CreateBound"), 1);
    ImgOpenCV image(cv::Mat(10, 10, CV_8UC1, cv::Scalar(255)));
    bound->calculate(&image);
    delete bound;
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}
