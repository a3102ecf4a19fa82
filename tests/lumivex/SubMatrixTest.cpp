/*
 * Checks that SubMatrix cuts a region, given as a rectangle or as two corners, out of an image
 * into a result image of its own. Most source images carry their raster index as pixel value, so a
 * cut from the wrong place is noticed. The unit reuses one result object for its cuts: a later cut
 * overwrites an earlier one, and the object ends with the unit. A refused region gives a null
 * pointer and status 1, which blocks further cuts until reset(), and the table of refusals fixes
 * the texts and the order of the checks.
 */
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Operations/SubMatrix.h"
#include "samples/CounterSnapshot.h"
#include "support/PixelCompare.h"

#include <gtest/gtest.h>

#include <climits>

#include <opencv2/core.hpp>

#include <functional>
#include <ostream>

namespace
{
// Pixels numbered in raster order (saturated to the type), so cut-outs show
// where they came from.
cv::Mat numbered(int rows, int cols, int type = CV_32SC1)
{
    // Built as int first, because at<int> needs that type and the conversion then saturates: with
    // 8 columns, row 1, column 2 holds 10, while in a 16-bit image all numbers above 65535 become
    // 65535.
    cv::Mat m(rows, cols, CV_32SC1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            m.at<int>(r, c) = r * cols + c;
        }
    }
    cv::Mat converted;
    m.convertTo(converted, CV_MAT_DEPTH(type));
    if (CV_MAT_CN(type) > 1) {
        // The planes are headers on one shared buffer. They keep it alive while merge() gives
        // converted a new one with more channels.
        std::vector<cv::Mat> planes(CV_MAT_CN(type), converted);
        cv::merge(planes, converted);
    }
    return converted;
}

}

TEST(SubMatrix, CutsTheHalfOpenRegionBetweenTheCorners)
{
    ImgOpenCV image(numbered(6, 8));
    SubMatrix sub;
    // Columns 2 to 4 and rows 1 to 3 are cut, 5 - 2 by 4 - 1 pixels; column 5 and row 4 are left
    // out. In the 8-column image the cut starts at value 10 and ends at 28.
    cv::Point_<int> topLeft(2, 1);
    cv::Point_<int> bottomRight(5, 4);
    ImgOpenCV* cut = sub.getSubMatrix(&image, &topLeft, &bottomRight);
    ASSERT_NE(cut, nullptr);
    EXPECT_TRUE(PixelCompare::samePixels(*cut->getDataConst(), (*image.getDataConst())(cv::Rect(2, 1, 3, 3))));

    cv::Rect_<int> rect(2, 1, 3, 3);
    // The rectangle names the same region, and the same pointer comes back: callers must copy a
    // cut they want to keep past the next call.
    EXPECT_EQ(sub.getSubMatrix(&image, &rect), cut);
    EXPECT_TRUE(PixelCompare::samePixels(*cut->getDataConst(), (*image.getDataConst())(rect)));
    EXPECT_EQ(sub.getStatus(), 0);
}

TEST(SubMatrix, KeepsTypeAndChannelsAndCopiesThePixels)
{
    ImgOpenCV image(numbered(600, 800, CV_16UC3));
    SubMatrix sub;
    cv::Rect_<int> whole(0, 0, 800, 600);
    ImgOpenCV* cut = sub.calculate(&image, &whole);
    ASSERT_NE(cut, nullptr);
    EXPECT_TRUE(PixelCompare::samePixels(*cut->getDataConst(), *image.getDataConst()));
    // Another buffer, so the cut is a copy and not a view into the image.
    EXPECT_NE(cut->getDataConst()->data, image.getDataConst()->data);

    // The bottom-right corner may stand on the right and bottom edges.
    cv::Point_<int> topLeft(799, 599);
    // One past the last pixel (799, 599), which the half-open region needs to be able to include
    // it.
    cv::Point_<int> bottomRight(800, 600);
    ASSERT_EQ(sub.calculate(&image, &topLeft, &bottomRight), cut);
    EXPECT_TRUE(PixelCompare::samePixels(*cut->getDataConst(), (*image.getDataConst())(cv::Rect(799, 599, 1, 1))));

    const cv::Mat kept = cut->getDataConst()->clone();
    // Overwrites the source after the cut; a result that shared its pixels would turn black as
    // well.
    image.getData()->setTo(cv::Scalar(0, 0, 0));
    EXPECT_TRUE(PixelCompare::samePixels(*cut->getDataConst(), kept));
}

TEST(SubMatrix, AnEmptyRegionGivesAnEmptyImageAndNoError)
{
    ImgOpenCV image(numbered(6, 8));
    SubMatrix sub;
    // Both corners fall on (0, 0). Equal corners are not in reverse order, so this succeeds with
    // an image without pixels, whereas a refusal returns null.
    cv::Rect_<int> nothing(0, 0, 0, 0);
    ImgOpenCV* cut = sub.getSubMatrix(&image, &nothing);
    ASSERT_NE(cut, nullptr);
    EXPECT_TRUE(cut->getDataConst()->empty());
    EXPECT_EQ(sub.getStatus(), 0);
}

TEST(SubMatrix, WorksThroughEachOfItsInterfaces)
{
    ImgOpenCV image(numbered(6, 8));
    SubMatrix sub;
    cv::Rect_<int> rect(1, 1, 2, 2);
    cv::Point_<int> topLeft(1, 1);
    cv::Point_<int> bottomRight(3, 3);
    iSubMatrix* both = &sub;
    // The rectangle form counts as an operation on two operands and the corner form as one on
    // three, hence two base interfaces.
    iBinaryOperationG<ImgOpenCV, cv::Rect_<int>, ImgOpenCV>* byRect = &sub;
    iTernaryOperationG<ImgOpenCV, cv::Point_<int>, cv::Point_<int>, ImgOpenCV>* byCorners = &sub;
    const cv::Mat expected = (*image.getDataConst())(rect).clone();
    for (ImgOpenCV* cut : {both->calculate(&image, &rect), both->calculate(&image, &topLeft, &bottomRight),
                           both->getSubMatrix(&image, &topLeft, &bottomRight), byRect->calculate(&image, &rect),
                           byCorners->calculate(&image, &topLeft, &bottomRight)}) {
        ASSERT_NE(cut, nullptr);
        EXPECT_TRUE(PixelCompare::samePixels(*cut->getDataConst(), expected));
    }
    // Both bases lead to one Unit, so a failure through either interface shows in the same status.
    EXPECT_EQ(byRect->getUnit(), byCorners->getUnit());
}

namespace
{
// The callback gets the unit and the test's image, but may pass another image or null instead.
struct Refusal
{
    const char* title;
    std::function<ImgOpenCV*(SubMatrix&, ImgOpenCV*)> cut;
    const char* message;

    friend void PrintTo(const Refusal& r, std::ostream* os) { *os << r.title; }
};

// Takes the corners by value so that the table can write them as braces. The addresses handed on
// are valid only during the call.
ImgOpenCV* corners(SubMatrix& sub, ImgOpenCV* image, cv::Point_<int> topLeft, cv::Point_<int> bottomRight)
{
    return sub.getSubMatrix(image, &topLeft, &bottomRight);
}

ImgOpenCV* rectangle(SubMatrix& sub, ImgOpenCV* image, cv::Rect_<int> rect)
{
    return sub.getSubMatrix(image, &rect);
}

class SubMatrixRefusal : public testing::TestWithParam<Refusal>
{
};
}

// On an image of 600 rows and 800 columns.
TEST_P(SubMatrixRefusal, SetsStatusOneReturnsNullAndKeepsTheLastCut)
{
    ImgOpenCV image(cv::Mat(600, 800, CV_8UC1, cv::Scalar(9)));
    SubMatrix sub;
    // Three columns by two rows, a size that is checked again after the refusal to show that the
    // earlier result was not touched.
    cv::Rect_<int> earlier(10, 10, 3, 2);
    ImgOpenCV* result = sub.getSubMatrix(&image, &earlier);
    ASSERT_NE(result, nullptr);

    EXPECT_EQ(GetParam().cut(sub, &image), nullptr);
    EXPECT_EQ(sub.getStatus(), 1);
    EXPECT_EQ(sub.getStatusMessage(), QString("9SubMatrix: ") + GetParam().message);
    EXPECT_EQ(result->getDataConst()->size(), cv::Size(3, 2));

    // The failure stays until reset: a good region is refused too.
    EXPECT_EQ(sub.getSubMatrix(&image, &earlier), nullptr);
    sub.reset();
    EXPECT_EQ(sub.getSubMatrix(&image, &earlier), result);
}

// The top left corner must lie on a pixel, so x = 800 is refused, while the bottom right corner
// may equal 800 and fails at 801. Rectangles are judged by their far corner: 700 + 101 = 801. A
// width of -10 at x = 50 gives 40, which is in range and fails only as lying before the top left
// corner. With x = 10 and width INT_MAX the sum does not fit an int, and the message shows the
// limit 2147483647 instead of a wrapped negative number.
INSTANTIATE_TEST_SUITE_P(
    Messages, SubMatrixRefusal,
    testing::Values(
        Refusal{"top left x on the right edge",
                [](SubMatrix& s, ImgOpenCV* i) { return corners(s, i, {800, 0}, {800, 10}); },
                "SubMatrix top left horizontal axis (800) coords out of range (0 - 800)"},
        Refusal{"bottom right x past the edge",
                [](SubMatrix& s, ImgOpenCV* i) { return corners(s, i, {0, 0}, {801, 10}); },
                "SubMatrix bottom right horizontal axis (801) coords out of range (0 - 800)"},
        Refusal{"top left y negative", [](SubMatrix& s, ImgOpenCV* i) { return corners(s, i, {0, -1}, {10, 10}); },
                "SubMatrix top left vertical axis (-1) coords out of range (0 - 600)"},
        Refusal{"bottom right y past the edge",
                [](SubMatrix& s, ImgOpenCV* i) { return corners(s, i, {0, 0}, {10, 601}); },
                "SubMatrix bottom right vertical axis (601) coords out of range (0 - 600)"},
        Refusal{"only the first bad coordinate is told",
                [](SubMatrix& s, ImgOpenCV* i) { return corners(s, i, {-3, 0}, {10, 700}); },
                "SubMatrix top left horizontal axis (-3) coords out of range (0 - 800)"},
        Refusal{"rectangle reaching past the edge",
                [](SubMatrix& s, ImgOpenCV* i) { return rectangle(s, i, {700, 0, 101, 10}); },
                "SubMatrix bottom right horizontal axis (801) coords out of range (0 - 800)"},
        Refusal{"null image", [](SubMatrix& s, ImgOpenCV*) { return corners(s, nullptr, {0, 0}, {1, 1}); },
                "input is NULL"},
        Refusal{"image without pixels",
                [](SubMatrix& s, ImgOpenCV*) {
                    // A default-constructed image has a matrix, but one without columns; this is
                    // told apart from a null image.
                    ImgOpenCV empty;
                    return rectangle(s, &empty, {0, 0, 1, 1});
                },
                "input has zero cols"},
        // Reversed corners and null corner pointers would reach OpenCV or
        // read through null.
        Refusal{"corners in reverse order across",
                [](SubMatrix& s, ImgOpenCV* i) { return corners(s, i, {20, 5}, {10, 15}); },
                "SubMatrix bottom right corner (10, 15) lies before top left corner (20, 5)"},
        Refusal{"corners in reverse order down",
                [](SubMatrix& s, ImgOpenCV* i) { return corners(s, i, {5, 20}, {15, 10}); },
                "SubMatrix bottom right corner (15, 10) lies before top left corner (5, 20)"},
        Refusal{"rectangle of negative width",
                [](SubMatrix& s, ImgOpenCV* i) { return rectangle(s, i, {50, 50, -10, 5}); },
                "SubMatrix bottom right corner (40, 55) lies before top left corner (50, 50)"},
        Refusal{"rectangle whose far corner passes the int range",
                [](SubMatrix& s, ImgOpenCV* i) { return rectangle(s, i, {10, 0, INT_MAX, 5}); },
                "SubMatrix bottom right horizontal axis (2147483647) coords out of range (0 - 800)"},
        Refusal{"rectangle of negative height",
                [](SubMatrix& s, ImgOpenCV* i) { return rectangle(s, i, {50, 50, 10, -5}); },
                "SubMatrix bottom right corner (60, 45) lies before top left corner (50, 50)"},
        Refusal{"null top left",
                [](SubMatrix& s, ImgOpenCV* i) {
                    // The other corner is valid, so the message must name the one that is missing.
                    cv::Point_<int> bottomRight(5, 5);
                    return s.getSubMatrix(i, nullptr, &bottomRight);
                },
                "SubMatrix top left corner is NULL"},
        Refusal{"null bottom right",
                [](SubMatrix& s, ImgOpenCV* i) {
                    cv::Point_<int> topLeft(5, 5);
                    return s.calculate(i, &topLeft, nullptr);
                },
                "SubMatrix bottom right corner is NULL"},
        Refusal{"null rectangle",
                [](SubMatrix& s, ImgOpenCV* i) { return s.calculate(i, static_cast<cv::Rect_<int>*>(nullptr)); },
                "SubMatrix rectangle is NULL"}));

TEST(SubMatrix, IsCountedAndOwnsItsResult)
{
    CounterSnapshot snapshot;
    iSubMatrix* sub = new SubMatrix;
    EXPECT_EQ(snapshot.changes().value("SubMatrix"), 1);
    // The result image is made along with the unit, before any cut, and goes with it: a pointer
    // returned by a cut must not be used after the unit is deleted.
    EXPECT_EQ(snapshot.changes().value("ImgOpenCV"), 1);
    delete sub;
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}
