/*
 * Checks the three crosses that DrawOutput paints into an image by rebuilding the expected picture
 * with plain OpenCV calls and comparing pixels. crossPixels gives the mask of one cross,
 * paintedInOrder stacks coloured masks in drawing order, and drawnBy runs the model on a copy of a
 * background. Three-channel images are expected in three colours, other channel counts in the grey
 * levels 125, 155 and 185. The remaining tests cover drawing in place, which object's points are
 * used, and counting and deletion.
 */
#include "carvanta/CoreModels/DrawOutput.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "samples/CounterSnapshot.h"
#include "support/PixelCompare.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <cstdlib>
#include <utility>
#include <vector>

using PixelCompare::samePixels;

namespace
{
// The pixels of one cross as OpenCV draws it: arms of 5 pixels to each side,
// lines 2 pixels thick.
cv::Mat crossPixels(cv::Size size, cv::Point p)
{
    // OpenCV clips lines to the matrix, so a point near or outside the border gives a partial or
    // empty mask instead of an error.
    cv::Mat mask(size, CV_8UC1, cv::Scalar(0));
    cv::line(mask, cv::Point(p.x, p.y - 5), cv::Point(p.x, p.y + 5), cv::Scalar(255), 2, cv::LINE_8, 0);
    cv::line(mask, cv::Point(p.x - 5, p.y), cv::Point(p.x + 5, p.y), cv::Scalar(255), 2, cv::LINE_8, 0);
    return mask;
}

// A black image with the crosses painted in the given order, later over earlier.
cv::Mat paintedInOrder(cv::Size size, int type, const std::vector<std::pair<cv::Point, cv::Scalar>>& crosses)
{
    cv::Mat expected(size, type, cv::Scalar::all(0));
    for (const auto& [point, colour] : crosses) {
        // The mask limits the fill to the cross, so where two crosses overlap the later colour
        // replaces the earlier one.
        expected.setTo(colour, crossPixels(size, point));
    }
    return expected;
}

cv::Mat drawnBy(DrawOutput& model, const cv::Mat& background)
{
    // The clone is needed because a const cv::Mat still shares its pixels: drawing without it
    // would change the caller's background.
    ImgOpenCV image(background.clone());
    model.draw(nullptr, &image);
    // Returns a matrix header that shares the reference-counted pixels, so the result stays valid
    // after the local image is gone.
    return *image.getData();
}

// Values are in the channel order of the matrix. The fourth component has no effect on
// three-channel images.
const cv::Scalar skinColour(255, 100, 100, 0);
const cv::Scalar fatColour(100, 255, 100, 0);
const cv::Scalar meatColour(125, 125, 255, 0);
}

TEST(DrawOutput, ACrossReachesFivePixelsToEachSide)
{
    // Holds whatever OpenCV's thick-line rule: the centre and the four arm
    // ends are marked, nothing beyond the arms and their thickness is.
    DrawOutput model({20, 20}, {20, 20}, {20, 20});
    const cv::Mat cross = drawnBy(model, cv::Mat(40, 40, CV_8UC1, cv::Scalar(0)));
    EXPECT_TRUE(samePixels(cross != 0, crossPixels(cv::Size(40, 40), cv::Point(20, 20))));
    const cv::Point marked[] = {{20, 20}, {15, 20}, {25, 20}, {20, 15}, {20, 25}};
    for (cv::Point p : marked) {
        // All three crosses lie on the same point, so the one drawn last, with grey 185, is what
        // remains visible.
        EXPECT_EQ(cross.at<uchar>(p), 185) << p;
    }
    for (int r = 0; r < 40; ++r) {
        for (int c = 0; c < 40; ++c) {
            const int dx = std::abs(c - 20), dy = std::abs(r - 20);
            // The smaller distance exceeds 2 only away from both arms, as at (23, 23) with dx = dy
            // = 3; the larger exceeds 7 only past the arm ends, as at (28, 20) with dx = 8. Pixels
            // in between, such as (26, 20), are left unchecked because they depend on how OpenCV
            // rounds thick lines.
            if (std::min(dx, dy) > 2 || std::max(dx, dy) > 7) {
                ASSERT_EQ(cross.at<uchar>(r, c), 0) << cv::Point(c, r);
            }
        }
    }
}

TEST(DrawOutput, TheDefaultCrossesOverlapAtTheOriginInTheMeatGrey)
{
    DrawOutput model;
    const cv::Mat result = drawnBy(model, cv::Mat(20, 20, CV_8UC1, cv::Scalar(0)));
    const cv::Mat cross = crossPixels(cv::Size(20, 20), cv::Point(0, 0));
    // Makes sure that part of the clipped cross is inside the image; otherwise the comparison
    // below could match two black pictures.
    EXPECT_GT(cv::countNonZero(cross), 0);
    EXPECT_EQ(result.at<uchar>(0, 0), 185);
    // The scaling turns 255 in the mask into 185 and leaves 0 as it is.
    EXPECT_TRUE(samePixels(result, cross / 255 * 185));
}

TEST(DrawOutput, ThreeChannelImagesGetTheThreeColoursInOrder)
{
    const cv::Size size(60, 60);
    const std::vector<std::pair<cv::Point, cv::Scalar>> apart = {
        {{10, 10}, skinColour}, {{30, 30}, fatColour}, {{50, 50}, meatColour}};
    DrawOutput model({10, 10}, {30, 30}, {50, 50});
    const cv::Mat result = drawnBy(model, cv::Mat(size, CV_8UC3, cv::Scalar::all(0)));
    EXPECT_TRUE(samePixels(result, paintedInOrder(size, CV_8UC3, apart)));
    // at() takes the row first: (10, 15) is the right arm end of the cross at x = 10, y = 10, and
    // (25, 30) on the next line is the upper arm end of the cross at (30, 30).
    EXPECT_EQ(result.at<cv::Vec3b>(10, 15), cv::Vec3b(255, 100, 100));
    EXPECT_EQ(result.at<cv::Vec3b>(25, 30), cv::Vec3b(100, 255, 100));
    EXPECT_EQ(result.at<cv::Vec3b>(50, 50), cv::Vec3b(125, 125, 255));

    // Crosses that overlap: each is drawn over the ones before it.
    DrawOutput overlapping({20, 20}, {23, 20}, {20, 23});
    // The centres are only 3 pixels apart while the arms reach 5, so a changed drawing order would
    // show in the shared pixels.
    EXPECT_TRUE(samePixels(drawnBy(overlapping, cv::Mat(size, CV_8UC3, cv::Scalar::all(0))),
                           paintedInOrder(size, CV_8UC3,
                                          {{{20, 20}, skinColour}, {{23, 20}, fatColour}, {{20, 23}, meatColour}})));
}

TEST(DrawOutput, OtherChannelCountsGetTheGreyLevels)
{
    const cv::Size size(40, 40);
    DrawOutput model({8, 8}, {20, 20}, {32, 32});
    const std::vector<std::pair<cv::Point, cv::Scalar>> greys = {{{8, 8}, cv::Scalar(125, 125, 125, 0)},
                                                                 {{20, 20}, cv::Scalar(155, 155, 155, 0)},
                                                                 {{32, 32}, cv::Scalar(185, 185, 185, 0)}};
    // One model draws into all the types in turn, so the choice between colour and grey has to
    // follow each image's channel count.
    for (int type : {CV_8UC1, CV_8UC4, CV_8UC2}) {
        const cv::Mat result = drawnBy(model, cv::Mat(size, type, cv::Scalar::all(0)));
        EXPECT_TRUE(samePixels(result, paintedInOrder(size, type, greys))) << "type " << type;
    }
    const cv::Mat four = drawnBy(model, cv::Mat(size, CV_8UC4, cv::Scalar::all(0)));
    EXPECT_EQ(four.at<cv::Vec4b>(20, 20), cv::Vec4b(155, 155, 155, 0));
}

TEST(DrawOutput, DrawsIntoTheImagesOwnMatrixOverWhatIsThere)
{
    const cv::Mat background(30, 30, CV_8UC1, cv::Scalar(40));
    ImgOpenCV image(background.clone());
    // Taken before drawing: an equal address afterwards shows that the pixels were neither
    // reallocated nor replaced by another matrix.
    const uchar* pixels = image.getData()->data;
    // The first cross is centred just outside the corner and the third lies wholly outside, so the
    // expected image has no pixel of 185 and keeps 40 wherever no cross falls.
    DrawOutput model({-1, -1}, {15, 15}, {100, 100});
    model.draw(nullptr, &image);
    EXPECT_EQ(image.getData()->data, pixels);
    cv::Mat expected = background.clone();
    expected.setTo(125, crossPixels(background.size(), {-1, -1}));
    expected.setTo(155, crossPixels(background.size(), {15, 15}));
    EXPECT_TRUE(samePixels(*image.getData(), expected));
}

TEST(DrawOutput, DrawOnAndSetPointsUseTheModelsOwnPoints)
{
    const cv::Mat black(40, 40, CV_8UC3, cv::Scalar::all(0));
    DrawOutput model({5, 5}, {6, 6}, {7, 7});
    model.setPoints({10, 10}, {20, 20}, {30, 30});
    const cv::Mat expected =
        paintedInOrder(black.size(), CV_8UC3, {{{10, 10}, skinColour}, {{20, 20}, fatColour}, {{30, 30}, meatColour}});

    // Its points are at the origin, where the expected image is black, so the comparison would
    // fail if draw took the points from its first argument.
    DrawOutput other;
    ImgOpenCV viaDrawOn(black.clone());
    model.drawOn(&viaDrawOn);
    EXPECT_TRUE(samePixels(*viaDrawOn.getData(), expected));
    ImgOpenCV viaDraw(black.clone());
    model.draw(&other, &viaDraw);
    EXPECT_TRUE(samePixels(*viaDraw.getData(), expected));
    EXPECT_EQ(other.getStatus(), 0);
}

TEST(DrawOutput, IsCountedAndDeletedThroughTheDrawModel)
{
    // Must be taken before the object is created, or the change of 1 would not be seen.
    CounterSnapshot counts;
    auto* output = new DrawOutput;
    EXPECT_EQ(counts.changes().value("DrawOutput"), 1);
    EXPECT_EQ(output->getUnit(), static_cast<Unit*>(output));
    ImgOpenCV image(cv::Mat(10, 10, CV_8UC1, cv::Scalar(0)));
    output->drawOn(&image);
    EXPECT_EQ(output->getStatus(), 0);
    output->setStatusMessage(1, "probe");
    EXPECT_EQ(output->getStatusMessage(), "UNDEFINED location(use macro UNIT_CONSTRUCT_STRING): probe");
    iDrawModel* model = output;
    // Deleting through the interface has to run the destructor of DrawOutput too, otherwise the
    // count would stay one too high.
    delete model;
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}
