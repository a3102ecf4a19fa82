/*
 * Checks the Thin filter, which reduces the objects of an 8-bit one-channel image to lines one
 * pixel wide. Its results are compared with zhangSuen(), a plain version of the same algorithm
 * written for clarity, on random shapes and noise, and with skeletons worked out by hand. Further
 * tests cover what thinning must leave alone: the outer frame, lines that are already thin, the
 * image object with its name, and images that are refused. The helper thinned() gives each run a
 * new unit, so no status carries over.
 */
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Filters/Thin.h"
#include "samples/CounterSnapshot.h"
#include "support/InPlace.h"
#include "support/NamedByTitle.h"
#include "support/PixelCompare.h"
#include "support/RefusedInput.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <vector>

using PixelCompare::samePixels;

namespace
{
const QString prefix = "4Thin: Error from Thin::calculate(ImgOpenCV* input): ";

// Zhang and Suen's thinning as they wrote it: object pixels only, the two
// sub-iterations each deciding on the grid as it was before them, until a
// whole iteration deletes nothing. Pixels of the outer frame stay.
cv::Mat zhangSuen(const cv::Mat& input)
{
    const int rows = input.rows;
    const int cols = input.cols;
    std::vector<std::vector<int>> grid(rows, std::vector<int>(cols));
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) {
            // 128 is the lowest value that counts as object; 127 is background.
            grid[i][j] = input.at<uchar>(i, j) >= 128 ? 1 : 0;
        }
    }
    bool deleted = true;
    while (deleted) {
        deleted = false;
        for (int step = 0; step < 2; ++step) {
            // Pixels are only noted during the scan and deleted after it. Deleting at once would
            // change the neighbours of pixels still to be judged and could eat through a line in a
            // single pass.
            std::vector<std::pair<int, int>> doomed;
            // Stops one short of each border, so all eight neighbours exist. With fewer than three
            // rows or columns no pixel is visited.
            for (int i = 1; i + 1 < rows; ++i) {
                for (int j = 1; j + 1 < cols; ++j) {
                    if (grid[i][j] == 0) {
                        continue;
                    }
                    // P2 to P9 clockwise from the pixel above.
                    const int p[8] = {grid[i - 1][j], grid[i - 1][j + 1], grid[i][j + 1], grid[i + 1][j + 1],
                                      grid[i + 1][j], grid[i + 1][j - 1], grid[i][j - 1], grid[i - 1][j - 1]};
                    int objects = 0;
                    int transitions = 0;
                    for (int k = 0; k < 8; ++k) {
                        objects += p[k];
                        // Counts the steps from background to object around the ring; the modulo
                        // closes it from P9 back to P2. More than one step means that the pixel
                        // joins separate parts.
                        transitions += p[k] == 0 && p[(k + 1) % 8] == 1;
                    }
                    // p[0], p[2], p[4] and p[6] are the neighbours above, right, below and left.
                    // The first step deletes a pixel if the right or the lower one is background,
                    // or both the upper and the left one are. The second step is its mirror image.
                    // Taking the sides in turn keeps a line two pixels wide from vanishing at
                    // once.
                    const bool first = step == 0 ? p[0] * p[2] * p[4] == 0 && p[2] * p[4] * p[6] == 0
                                                 : p[0] * p[2] * p[6] == 0 && p[0] * p[4] * p[6] == 0;
                    // At least 2 object neighbours spares the ends of lines, at most 6 spares the
                    // inside of objects, and a single transition keeps connected parts connected.
                    if (objects >= 2 && objects <= 6 && transitions == 1 && first) {
                        doomed.emplace_back(i, j);
                    }
                }
            }
            for (const auto& pixel : doomed) {
                grid[pixel.first][pixel.second] = 0;
            }
            // Another iteration follows only if one of the two steps deleted something. Since each
            // repeat removes at least one pixel, the loop ends.
            deleted = deleted || !doomed.empty();
        }
    }
    cv::Mat result(rows, cols, CV_8UC1);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) {
            result.at<uchar>(i, j) = grid[i][j] ? 255 : 0;
        }
    }
    return result;
}

cv::Mat thinned(const cv::Mat& input)
{
    Thin thin;
    return InPlace::filtered(thin, input);
}

// Draws two filled circles and two filled rectangles, which may overlap or reach past the border,
// where OpenCV clips them. The circles are grey, but at 128 to 255 they still count as object.
cv::Mat shapes(cv::RNG& rng, int rows, int cols)
{
    cv::Mat m(rows, cols, CV_8UC1, cv::Scalar(0));
    for (int k = 0; k < 4; ++k) {
        const cv::Point centre(rng.uniform(0, cols), rng.uniform(0, rows));
        if (k % 2 == 0) {
            cv::circle(m, centre, rng.uniform(2, 12), cv::Scalar(rng.uniform(128, 256)), -1);
        } else {
            cv::rectangle(m, cv::Rect(centre, cv::Size(rng.uniform(1, 20), rng.uniform(1, 20))), cv::Scalar(255), -1);
        }
    }
    return m;
}
}

TEST(Thin, GivesZhangSuenSkeletonsOfShapesAndNoise)
{
    cv::RNG rng(0x7417);
    for (int round = 0; round < 12; ++round) {
        // At least 3, the smallest size at which a pixel has all eight neighbours.
        const int rows = rng.uniform(3, 60);
        const int cols = rng.uniform(3, 60);
        cv::Mat input = shapes(rng, rows, cols);
        if (round % 3 == 0) {
            // Grey noise: values either side of 128.
            rng.fill(input, cv::RNG::UNIFORM, 0, 256);
        }
        const cv::Mat result = thinned(input);
        EXPECT_TRUE(samePixels(result, zhangSuen(input))) << "round " << round;
        // A skeleton is its own skeleton.
        EXPECT_TRUE(samePixels(thinned(result), result)) << "round " << round;
    }
}

TEST(Thin, ThinsARectangleToItsMiddleLine)
{
    cv::Mat input(30, 40, CV_8UC1, cv::Scalar(0));
    // Rows 10 to 19 and columns 10 to 29. Four iterations take a layer off each side, leaving rows
    // 14 to 15 and columns 14 to 25. The first step of the fifth then removes row 15 and both end
    // columns, so row 14 keeps columns 15 to 24, ten pixels.
    input(cv::Rect(10, 10, 20, 10)).setTo(255);
    cv::Mat expected(30, 40, CV_8UC1, cv::Scalar(0));
    expected.row(14).colRange(15, 25).setTo(255);
    const cv::Mat result = thinned(input);
    EXPECT_TRUE(samePixels(result, expected));
    EXPECT_TRUE(samePixels(thinned(result), expected));
}

struct BinariseCase
{
    const char* title;
    cv::Mat input;

    friend void PrintTo(const BinariseCase& c, std::ostream* os) { *os << c.title; }
};

class ThinWithoutInnerPixels : public testing::TestWithParam<BinariseCase>
{
};

// Nothing can be deleted where no pixel has all eight neighbours, or in a
// line already one pixel wide: the result is the input turned to 0 and 255,
// 128 and above counting as object.
TEST_P(ThinWithoutInnerPixels, OnlyBinarisesTheImage)
{
    const cv::Mat input = GetParam().input;
    const cv::Mat expected = (input >= 128) & 255;
    EXPECT_TRUE(samePixels(thinned(input), expected));
}

// Steps of 37 modulo 256 spread the values over both sides of the threshold. The first and last
// pixels are then set to 128 and 127, the two values on which a threshold off by one would show.
cv::Mat greyRamp(int rows, int cols)
{
    cv::Mat m(rows, cols, CV_8UC1);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) {
            m.at<uchar>(i, j) = static_cast<uchar>((i * cols + j) * 37 % 256);
        }
    }
    m.at<uchar>(0, 0) = 128;
    m.at<uchar>(rows - 1, cols - 1) = 127;
    return m;
}

cv::Mat diagonal()
{
    cv::Mat m(20, 20, CV_8UC1, cv::Scalar(0));
    // LINE_8 draws without smoothing, so each pixel is 0 or 200. An inner pixel of the line has
    // two object neighbours but two transitions, and an end has only one neighbour, so none is
    // deleted.
    cv::line(m, cv::Point(2, 2), cv::Point(17, 17), cv::Scalar(200), 1, cv::LINE_8);
    return m;
}

INSTANTIATE_TEST_SUITE_P(Thin, ThinWithoutInnerPixels,
                         testing::Values(BinariseCase{"OneRow", greyRamp(1, 30)},
                                         BinariseCase{"TwoRows", greyRamp(2, 30)},
                                         BinariseCase{"OneColumn", greyRamp(30, 1)},
                                         BinariseCase{"TwoColumns", greyRamp(30, 2)},
                                         BinariseCase{"Blank", cv::Mat(10, 12, CV_8UC1, cv::Scalar(0))},
                                         BinariseCase{"Diagonal", diagonal()}),
                         NamedByTitle());

TEST(Thin, KeepsTheObjectPixelsOfTheOuterFrame)
{
    // A band along the top, left and right borders.
    cv::Mat input(20, 30, CV_8UC1, cv::Scalar(0));
    // The band holds 8 * 30 = 240 pixels. Its top row and its ends in columns 0 and 29 lie on the
    // frame and must survive, while the pixels within are thinned.
    input.rowRange(0, 8).setTo(255);
    const cv::Mat result = thinned(input);
    EXPECT_EQ(cv::countNonZero(result.row(0)), 30);
    EXPECT_EQ(cv::countNonZero(result.col(0)), 8);
    EXPECT_EQ(cv::countNonZero(result.col(29)), 8);
    EXPECT_LT(cv::countNonZero(result), cv::countNonZero(input));
    EXPECT_TRUE(samePixels(result, zhangSuen(input)));
}

TEST(Thin, KeepsTheImageObjectAndNameAndWorksWhateverItsStatus)
{
    Thin thin;
    // A status of 1 does not stop the unit from thinning, and a successful run leaves the message
    // in place.
    thin.setStatusMessage(1, "set by the host");
    cv::Mat pixels(30, 40, CV_8UC1, cv::Scalar(0));
    pixels(cv::Rect(10, 10, 20, 10)).setTo(255);
    ImgOpenCV image(pixels);
    image.setName("plate");
    const cv::Mat* matrix = image.getDataConst();
    thin.calculate(&image);
    // The pointer is unchanged, so the result was put into the image's existing matrix object.
    // Callers holding that pointer see the thinned pixels.
    EXPECT_EQ(image.getDataConst(), matrix);
    EXPECT_EQ(image.getName(), "plate");
    // The same rectangle as in ThinsARectangleToItsMiddleLine, hence ten pixels.
    EXPECT_EQ(cv::countNonZero(*image.getDataConst()), 10);
    EXPECT_EQ(thin.getStatusMessage(), "4Thin: set by the host");
}

class ThinRefusals : public testing::TestWithParam<RefusedInput>
{
};

// Mended: a missing image and images of another type than 8-bit one-channel
// are refused instead of being read a byte per pixel or thrown at.
TEST_P(ThinRefusals, LeaveTheImageAsItWas)
{
    const RefusedInput r = GetParam();
    Thin thin;
    ImgOpenCV image(r.pixels);
    // In the null case the image is still built from the empty matrix, so the last comparison has
    // something to look at.
    thin.calculate(r.null ? nullptr : &image);
    EXPECT_EQ(thin.getStatus(), 1);
    EXPECT_EQ(thin.getStatusMessage(), prefix + r.message);
    EXPECT_TRUE(samePixels(*image.getDataConst(), r.pixels));
}

// An empty cv::Mat reports type 0, which is CV_8UC1, so it is the size check and not the type
// check that refuses it.
INSTANTIATE_TEST_SUITE_P(
    Thin, ThinRefusals,
    testing::Values(RefusedInput{"Null", true, cv::Mat(), "Input image is NULL"},
                    RefusedInput{"Empty", false, cv::Mat(), "Wrong image size"},
                    RefusedInput{"Colour", false, cv::Mat(8, 8, CV_8UC3, cv::Scalar::all(255)), "Wrong image type"},
                    RefusedInput{"Wide", false, cv::Mat(8, 8, CV_16UC1, cv::Scalar(255)), "Wrong image type"}),
    NamedByTitle());

TEST(Thin, IsCountedAndDeletedThroughItsInterface)
{
    CounterSnapshot counts;
    iUnaryOperation* operation = new Thin;
    EXPECT_EQ(counts.changes().value("Thin"), 1);
    // Even an empty message gets the class name in front once it is set.
    operation->getUnit()->setStatusMessage(0, "");
    EXPECT_EQ(operation->getUnit()->getStatusMessage(), "4Thin: ");
    delete operation;
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}
