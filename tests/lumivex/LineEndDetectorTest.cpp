/*
 * Tests the search for line ends in 8-bit images. Small pictures are drawn from strings, run
 * through a detector by endsOf and compared with listed points; random pictures are compared with
 * referenceEnds, a slow version that applies the definition pixel by pixel. The remaining tests
 * fix how the detector behaves as a unit: it refills one list on every call, ignores a status set
 * from outside, and reaches detect through calculate even when a subclass overrides it.
 */
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Features/LineEndDetector.h"
#include "support/NamedByTitle.h"
#include "support/RandomImage.h"
#include "support/VectorItems.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <initializer_list>
#include <string>
#include <vector>

namespace
{
// Rows of '#' (200) and '.' (0), with '=' for a pixel equal to the test's
// threshold of 100.
cv::Mat drawn(std::initializer_list<const char*> rows)
{
    // The first row sets the width and must exist. Every other row has to be at least as long,
    // because the loop below indexes it up to cols without looking for its end.
    const int cols = static_cast<int>(std::string(*rows.begin()).size());
    cv::Mat m(static_cast<int>(rows.size()), cols, CV_8UC1, cv::Scalar(0));
    int r = 0;
    for (const char* row : rows) {
        for (int c = 0; c < cols; ++c) {
            m.at<uchar>(r, c) = row[c] == '#' ? 200 : row[c] == '=' ? 100 : 0;
        }
        ++r;
    }
    return m;
}


std::vector<cv::Point> endsOf(const cv::Mat& image, unsigned char threshold = 100)
{
    LineEndDetector detector(threshold);
    ImgOpenCV input(image);
    // The points are moved into a std::vector while the detector is still alive; detect hands out
    // a pointer to a list that its next call refills.
    return VectorItems::of(*detector.detect(&input));
}

// The definition read literally, with bounds tests in place of the frame:
// a line pixel with one line neighbour, or with two next to each other in
// the clockwise ring from the top left.
std::vector<cv::Point> referenceEnds(const cv::Mat& m, unsigned char threshold)
{
    // Offsets of the ring: 0 is the top left, 1 the top, 3 the right, 5 the bottom and 7 the left.
    // Pixels at consecutive places touch, and so do places 7 and 0.
    const int dr[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
    const int dc[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
    auto line = [&](int r, int c) {
        // The bounds are tested first, so at() is not reached for a place outside the image, which
        // counts as background. The comparison is strict: a pixel equal to the threshold is no
        // line pixel.
        return r >= 0 && c >= 0 && r < m.rows && c < m.cols && m.at<uchar>(r, c) > threshold;
    };
    std::vector<cv::Point> ends;
    for (int r = 0; r < m.rows; ++r) {
        for (int c = 0; c < m.cols; ++c) {
            if (!line(r, c)) {
                continue;
            }
            std::vector<int> at;
            for (int i = 0; i < 8; ++i) {
                if (line(r + dr[i], c + dc[i])) {
                    at.push_back(i);
                }
            }
            // The places are collected in rising order, so the first test covers neighbours such
            // as 1 and 2, and the second the closing of the ring: for 0 and 7, 0 + 8 - 7 is 1.
            // Places 1 and 3 differ by 2 and do not touch.
            const bool touching = at.size() == 2 && ((at[1] - at[0]) % 8 == 1 || (at[0] + 8 - at[1]) == 1);
            if (at.size() == 1 || touching) {
                ends.push_back(cv::Point(c, r));
            }
        }
    }
    return ends;
}

struct EndsCase
{
    const char* title;
    cv::Mat image;
    std::vector<cv::Point> ends;

    friend void PrintTo(const EndsCase& c, std::ostream* os) { *os << c.title; }
};

class LineEnds : public testing::TestWithParam<EndsCase>
{
};
}

TEST_P(LineEnds, AreFoundInScanOrder)
{
    EXPECT_EQ(endsOf(GetParam().image), GetParam().ends);
}

// Points are written x first. In TopAndTopRightTouch the pixel (2, 1) has its neighbours at places
// 1 and 2 and is an end, and (3, 0) has them at 6 and 7; the corner (2, 0) has them at 3 and 5,
// which do not touch, so it is left out.
INSTANTIATE_TEST_SUITE_P(
    Patterns, LineEnds,
    testing::Values(EndsCase{"NothingAboveTheThreshold", drawn({"....", ".==.", "...."}), {}},
                    EndsCase{"IsolatedPixel", drawn({"...", ".#.", "..."}), {}},
                    EndsCase{"HorizontalThreeLeftFirst", drawn({".....", ".###.", "....."}),
                             {{1, 1}, {3, 1}}},
                    EndsCase{"TwoSideBySide", drawn({"....", ".##.", "...."}), {{1, 1}, {2, 1}}},
                    EndsCase{"TwoDiagonal", drawn({"....", ".#..", "..#.", "...."}), {{1, 1}, {2, 2}}},
                    EndsCase{"TopAndTopRightTouch", drawn({"..##.", "..#..", "....."}), {{3, 0}, {2, 1}}},
                    EndsCase{"LeftAndTopLeftCloseTheRing", drawn({".#...", ".##..", "....."}), {{1, 0}, {2, 1}}},
                    EndsCase{"TopAndRightDoNotTouch", drawn({"..#..", "..##.", "....."}), {{2, 0}, {3, 1}}},
                    EndsCase{"LeftAndRightDoNotTouch", drawn({"###"}), {{0, 0}, {2, 0}}},
                    EndsCase{"LineIntoTheBorderEndsThere", drawn({"#..", "#..", "#.."}), {{0, 0}, {0, 2}}},
                    EndsCase{"EqualToTheThresholdIsBackground", drawn({"#=#"}), {}},
                    EndsCase{"ScanOrderRowsThenColumns", drawn({"...#", "...#", "#...", "#..."}),
                             {{3, 0}, {3, 1}, {0, 2}, {0, 3}}}),
    NamedByTitle());

TEST(LineEndDetector, AgreesWithTheDefinitionOnRandomImages)
{
    cv::RNG rng(16);
    for (int i = 0; i < 40; ++i) {
        const cv::Mat image = RandomImage::ofRandomSize(rng, CV_8UC1, 30);
        // The upper bound is exclusive, giving 150 to 254: at most 105 of the 256 grey values
        // count as line.
        const unsigned char threshold = static_cast<unsigned char>(rng.uniform(150, 255));
        EXPECT_EQ(endsOf(image, threshold), referenceEnds(image, threshold)) << "image " << i;
    }
}

TEST(LineEndDetector, ThresholdTwoHundredFiftyFiveFindsNothing)
{
    // No 8-bit value exceeds 255. A detector that compared with threshold + 1 held in 8 bits would
    // wrap to 0 and take every pixel for line.
    cv::Mat white(5, 5, CV_8UC1, cv::Scalar(255));
    white.at<uchar>(2, 2) = 0;
    EXPECT_TRUE(endsOf(drawn({"#.#", "###"}), 255).empty());
    EXPECT_TRUE(endsOf(white, 255).empty());
}

TEST(LineEndDetector, OtherTypesAndEmptyImagesHaveNoLinePixelsAndSetNoStatus)
{
    // The threshold lies below the 255 and 900 used here, so it is the type, not the brightness,
    // that leaves the list empty. One detector serves all three images, and its status is read at
    // the end, when an error from any of them would still show.
    LineEndDetector detector(10);
    for (const cv::Mat& image : {cv::Mat(4, 4, CV_8UC3, cv::Scalar(255, 0, 0)), cv::Mat(4, 4, CV_16UC1, cv::Scalar(900)),
                                 cv::Mat()}) {
        ImgOpenCV input(image);
        EXPECT_EQ(detector.detect(&input)->size(), 0u);
    }
    EXPECT_EQ(detector.getStatus(), UnitStatusOk);
    EXPECT_EQ(detector.getStatusMessage(), "");
}

TEST(LineEndDetector, EveryCallRefillsTheSameList)
{
    LineEndDetector detector(100);
    ImgOpenCV first(drawn({"###", "...", "..."}));
    ImgOpenCV second(drawn({"...", "...", ".##"}));
    Vector<cv::Point>* points = detector.detect(&first);
    ASSERT_EQ(VectorItems::of(*points), (std::vector<cv::Point>{{0, 0}, {2, 0}}));
    // The pointer is the same for detect and calculate, so a caller who needs the earlier points
    // must copy them before the next call.
    EXPECT_EQ(detector.calculate(&second), points);
    EXPECT_EQ(VectorItems::of(*points), (std::vector<cv::Point>{{1, 2}, {2, 2}}));
}

TEST(LineEndDetector, StatusSetByACallerDoesNotStopDetection)
{
    LineEndDetector detector(100);
    detector.setStatusMessage(UnitStatusError, "set from outside");
    ImgOpenCV input(drawn({"##"}));
    EXPECT_EQ(detector.detect(&input)->size(), 2u);
    // The prefix is the class name with its length, 15, in front, the form GCC and Clang use for
    // type names.
    EXPECT_EQ(detector.getStatusMessage(), "15LineEndDetector: set from outside");
}

namespace
{
// Finds every line pixel: shows that calculate goes through the virtual detect.
class EveryPixelDetector : public LineEndDetector
{
public:
    EveryPixelDetector() : LineEndDetector(0) {}
    // The input is ignored and the answer is always (7, 7), a point outside the 2 x 1 test image
    // that the inherited detection could not return. The list is a member, so the returned pointer
    // lasts as long as the detector.
    Vector<cv::Point>* detect(ImgOpenCV*) override
    {
        own.clear();
        own.push_back(cv::Point(7, 7));
        return &own;
    }

private:
    Vector<cv::Point> own;
};
}

TEST(LineEndDetector, CalculateUsesAnOverridingDetect)
{
    EveryPixelDetector detector;
    ImgOpenCV input(drawn({"##"}));
    iPointDetector& asInterface = detector;
    EXPECT_EQ(VectorItems::of(*asInterface.calculate(&input)), std::vector<cv::Point>{cv::Point(7, 7)});
}
