// libFuzzer target: the measuring units' own pixel loops on small binary
// images that the fuzzer fills: the rectangle search, the contour utilities
// and the three point finders. Whatever the pixels and parameters, nothing
// throws, every point found lies inside the image (or is the "not found"
// point), the rectangle search only whitens pixels, the column thinning
// leaves one pixel a column at most, and every InstanceCounter count is back
// once the units are gone.
#include "FuzzRule.h"

#include "carvanta/CoreModels/ContourUtils.h"
#include "carvanta/CoreModels/FindFat.h"
#include "carvanta/CoreModels/FindMeat.h"
#include "carvanta/CoreModels/FindPointData.h"
#include "carvanta/CoreModels/FindRectangle.h"
#include "carvanta/CoreModels/FindSkin.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "samples/CounterSnapshot.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QMap>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
const char* const target = "PixelLoopsFuzzer";
using Contours = ContourUtils::Contours;

// Each byte fills eight columns, lowest bit first, and every row starts on a fresh byte: 0x05 sets
// columns 0 and 2, and a row of 10 columns takes two bytes. Pixels the input does not reach stay
// black. The inner loop also stops once the last byte is taken, so that byte sets one pixel at
// most.
cv::Mat binaryImage(FuzzedDataProvider& input)
{
    const int cols = input.ConsumeIntegralInRange(1, 48);
    const int rows = input.ConsumeIntegralInRange(1, 48);
    cv::Mat image(rows, cols, CV_8UC1, cv::Scalar(0));
    for (int r = 0; r < rows && input.remaining_bytes() > 0; ++r) {
        std::uint8_t bits = 0;
        for (int c = 0; c < cols && input.remaining_bytes() > 0; ++c) {
            if (c % 8 == 0) {
                bits = input.ConsumeIntegral<std::uint8_t>();
            }
            image.at<uchar>(r, c) = (bits >> (c % 8)) & 1 ? 255 : 0;
        }
    }
    return image;
}

bool inside(const cv::Mat& image, cv::Point point)
{
    return point.x >= 0 && point.y >= 0 && point.x < image.cols && point.y < image.rows;
}

void checkPoint(const cv::Mat& image, cv::Point point, const char* finder)
{
    FuzzRule::check(point == cv::Point(-1, -1) || inside(image, point), target,
                    std::string(finder) + " found a point outside the image");
}

void checkInside(const cv::Mat& image, const Contours& contours, const char* what)
{
    for (const ContourUtils::Contour& contour : contours) {
        for (const cv::Point& point : contour) {
            FuzzRule::check(inside(image, point), target, std::string(what) + " holds a point outside the image");
        }
    }
}

// The rectangle may start outside the image, reach past it or have a negative width or height. The
// image has taken its bytes first; when none are left, each of the four numbers is its lower
// bound, -8.
void searchRectangle(FuzzedDataProvider& input, const cv::Mat& image)
{
    const int x = input.ConsumeIntegralInRange(-8, 56);
    const int y = input.ConsumeIntegralInRange(-8, 56);
    const int width = input.ConsumeIntegralInRange(-8, 56);
    const int height = input.ConsumeIntegralInRange(-8, 56);
    const cv::Rect area(x, y, width, height);
    ImgOpenCV source(image);
    FindRectangle search(area);
    const cv::Mat found = *search.calculate(&source)->getDataConst();
    // Size and type must be settled first: the comparison below throws on matrices that differ in
    // them.
    FuzzRule::check(found.size() == image.size() && found.type() == image.type(), target,
                    "the rectangle search changed the image's size or type");
    // Each comparison gives a mask, and their overlap marks pixels that changed to something other
    // than white: 0 to 255 passes, while 255 to 0 or 0 to 7 is counted.
    FuzzRule::check(cv::countNonZero((found != image) & (found != 255)) == 0, target,
                    "the rectangle search set a pixel to anything but white");
}

// The distance limits run from -1, which no gap can meet, to 60, more than the longest side of 48.
// The image must be the one the contours were traced from, since their points are checked against
// its bounds.
void useContourUtils(FuzzedDataProvider& input, const cv::Mat& image, const Contours& contours)
{
    ContourUtils utils;
    const int maxDx = input.ConsumeIntegralInRange(-1, 60);
    const int maxDy = input.ConsumeIntegralInRange(-1, 60);
    const bool keepSingle = input.ConsumeBool();
    checkInside(image, utils.joinHorizontal(image, contours, maxDx, maxDy), "a joined layer");
    // A few contours reach every path; each costs whole-image work.
    const int examined = std::min(static_cast<int>(contours.size()), 6);
    for (int i = 0; i < examined; ++i) {
        const ContourUtils::Contour& contour = contours[static_cast<size_t>(i)];
        const int nearest = utils.findNearest(contours, i, QMap<QString, bool>(), maxDx, maxDy);
        // -1 stands for no neighbour. With three contours and i = 1, the answers -1, 0 and 2 pass.
        FuzzRule::check(nearest >= -1 && nearest < static_cast<int>(contours.size()) && nearest != i, target,
                        "findNearest chose no other contour of the list");
        checkInside(image, utils.getAllRealContours(image, contour), "an edge piece");
        checkInside(image, {utils.getMaxRealContour(image, contour)}, "the widest edge piece");
        // The result is not looked at; the call is here to show a throw or a crash.
        utils.thinFatContour(contour);
        const cv::Point top = utils.getMaxTopPoint(contour, keepSingle);
        // The box ends one past the largest coordinate, so the outermost points count as inside: x
        // from 3 to 7 gives a width of 5, and contains accepts 3 to 7.
        FuzzRule::check(top == cv::Point(-1, -1) || cv::boundingRect(contour).contains(top), target,
                        "the top point lies outside its contour's box");
        // No "not found" point is allowed here, because a traced contour has at least one point
        // and so has both ends.
        FuzzRule::check(inside(image, utils.findMostLeft(contour)) && inside(image, utils.findMostRight(contour)),
                        target, "an end point outside the image");
    }
    // eraseDown works in place, and copying a cv::Mat without clone would share the pixels that
    // findPoints still needs.
    cv::Mat thinned = image.clone();
    utils.eraseDown(thinned);
    for (int c = 0; c < thinned.cols; ++c) {
        FuzzRule::check(cv::countNonZero(thinned.col(c)) <= 1, target, "eraseDown left two pixels in a column");
    }
}

// The finders are local, so they are destroyed on return, before the caller compares the instance
// counts. Without input left, the FindMeat switch is false.
void findPoints(FuzzedDataProvider& input, const cv::Mat& image)
{
    ImgOpenCV source(image);
    FindSkin skin;
    FindFat fat;
    FindMeat meat(input.ConsumeBool());
    checkPoint(image, skin.findPoint(&source)->getPoint(), "FindSkin");
    checkPoint(image, fat.findPoint(&source)->getPoint(), "FindFat");
    checkPoint(image, meat.findPoint(&source)->getPoint(), "FindMeat");
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const cv::Mat image = binaryImage(input);
    Contours contours;
    // RETR_LIST puts outer borders and hole borders into one flat list, and CHAIN_APPROX_NONE
    // keeps every border pixel instead of only the ends of straight runs.
    cv::findContours(image.clone(), contours, cv::RETR_LIST, cv::CHAIN_APPROX_NONE);
    // Taken before the first unit exists; each helper below keeps its units local, so the counts
    // can be compared once all three have returned.
    const CounterSnapshot counts;
    try {
        searchRectangle(input, image);
        useContourUtils(input, image, contours);
        findPoints(input, image);
    } catch (const std::exception& error) {
        // Covers cv::Exception too, which derives from std::exception. A broken rule does not come
        // this way, as it aborts at once.
        FuzzRule::broken(target, std::string("a unit threw: ") + error.what());
    }
    FuzzRule::check(counts.unchanged(), target, "InstanceCounter counts not back: " + counts.describeChanges());
    return 0;
}
