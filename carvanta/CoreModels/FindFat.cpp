/*
 * Searches the upper part of an edge image for layers, picks one by the spacing of their tops and
 * returns the top centre of a real edge piece inside it. getContours tunes where the search band
 * starts by running getContoursIteration repeatedly, and analyzeLayers turns the final list into
 * an index. The index rules rely on the drawn top line being last, with the real layers counted
 * backwards from it.
 */
#include "carvanta/CoreModels/FindFat.h"

#include "carvanta/CoreModels/ContourUtils.h"
#include "carvanta/CoreModels/FindPointData.h"
#include "lumivex/Utils/ContourFinder.h"

#include <opencv2/imgproc.hpp>

namespace
{
const int smallWidth = 45;
const int smallHeight = 2;
// Layer tops further apart than this count as separate layers of fat.
const int wideGap = 24;

int bandEnd(const cv::Mat& image)
{
    return cvRound(0.325 * image.rows);
}

int shareOfColumns(const cv::Mat& image, double share)
{
    return cvRound(share * image.cols);
}
}

FindFat::FindFat() = default;

FindFat::~FindFat() = default;

void FindFat::getContoursIteration(cv::Mat image, int top, Layers& out, bool filterWidth, bool joinLayers)
{
    out.clear();
    cv::Mat work = image.clone();
    cv::Mat mask = cv::Mat::zeros(image.size(), image.type());
    // A top at or below the band's end leaves the mask black, which blanks every edge, so only the
    // line drawn below remains.
    if (bandEnd(image) - top > 0) {
        cv::rectangle(mask, cv::Rect(0, top, image.cols, bandEnd(image) - top), cv::Scalar(255, 255, 255, 0),
                      cv::FILLED, cv::LINE_8, 0);
    }
    cv::bitwise_and(work, mask, work);
    // The top rows lose their edges and hold one full-width line instead.
    cv::line(work, cv::Point(0, 2), cv::Point(image.cols, 2), cv::Scalar(0, 0, 0, 0), 12, cv::LINE_8, 0);
    // The black stroke must come first: it leaves a dark gap under this white line, so that edges
    // further down do not touch it.
    cv::line(work, cv::Point(0, 2), cv::Point(image.cols, 2), cv::Scalar(255, 255, 255, 0), 3, cv::LINE_8, 0);

    ContourFinder finder;
    cv::Mat probe = work.clone();
    out = finder.getAllContours(probe, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    out = finder.removeSmallContours(out, smallWidth, smallHeight);
    if (joinLayers) {
        out = ContourUtils().joinHorizontal(probe, out, shareOfColumns(image, 0.75), 6);
    }
    if (filterWidth) {
        out = finder.removeSmallContours(out, shareOfColumns(image, 0.35), smallHeight);
    }
    // Joined layers face a stricter limit than loose pieces: 100 columns instead of 70 in an image
    // 200 wide.
    if (filterWidth && joinLayers) {
        out = finder.removeSmallContours(out, shareOfColumns(image, 0.5), smallHeight);
    }
}

bool FindFat::bandFinds(const cv::Mat& image, int top, int count)
{
    Layers found;
    getContoursIteration(image, top, found, true, true);
    return static_cast<int>(found.size()) == count;
}

void FindFat::getContours(cv::Mat image, Layers& layers, Layers& wideLayers)
{
    const cv::Mat whole = image.clone();
    Layers full;
    getContoursIteration(whole, 0, full, true, true);
    const int fullCount = static_cast<int>(full.size());
    // findPoint passes empty lists, so leaving here makes it report nothing found.
    if (fullCount <= 1) {
        return;
    }

    Layers plain;
    // Without joining, the boxes hold no connecting lines, so the start row below comes from a
    // real edge.
    getContoursIteration(whole, 0, plain, true, false);
    plain = ContourFinder().removeSmallContours(plain, shareOfColumns(whole, 0.375), smallHeight);

    // The band's top moves up from just above the highest real layer until
    // the band finds every layer of the full band, then back to the last
    // row where it did not.
    int top = 6;
    if (plain.size() > 1) {
        top = cv::boundingRect(plain[plain.size() - 2]).y - 2;
    }
    // The drawn line covers rows 1 to 3, so a band starting there is replaced by the full one.
    if (top <= 3) {
        top = 0;
    } else {
        // Starting at row 20 with all layers first found at 16, the probes are 20, 18 and 16, and
        // the band starts at 18.
        while (true) {
            if (bandFinds(whole, top, fullCount)) {
                top += 2;
                break;
            }
            top -= 2;
            if (top <= 3) {
                top = 0;
                break;
            }
        }
    }

    getContoursIteration(whole, top, layers, true, true);
    wideLayers = ContourFinder().removeSmallContours(layers, shareOfColumns(whole, 0.8), smallHeight);
}

int FindFat::analyzeLayers(Layers layers, Layers wideLayers)
{
    // The drawn line takes one place in both lists, so the other wide layer is one of the two real
    // ones. An equal top row shows that it is the upper one, which then wins whatever the gaps.
    if (layers.size() == 3 && wideLayers.size() == 2 &&
        cv::boundingRect(layers[1]).y == cv::boundingRect(wideLayers[0]).y) {
        return 1;
    }
    return chooseFromLayers(layers);
}

int FindFat::chooseFromLayers(Layers layers)
{
    const int n = static_cast<int>(layers.size());
    if (n < 3) {
        return n == 2 ? 0 : -1;
    }
    ContourUtils utils;
    if (n == 3) {
        const int lineToFirst = utils.verticalDist(layers[2], layers[1]);
        const int firstToSecond = utils.verticalDist(layers[1], layers[0]);
        // With the line's top at row 1, layers at 10 and 40 have gaps 9 and 30, so the upper one
        // is taken; at 10 and 25 the gaps 9 and 15 choose the lower.
        if (lineToFirst > firstToSecond || firstToSecond > wideGap) {
            return 1;
        }
        return 0;
    }
    const int lineToFirst = utils.verticalDist(layers[n - 1], layers[n - 2]);
    const int firstToSecond = utils.verticalDist(layers[n - 2], layers[n - 3]);
    if (lineToFirst <= firstToSecond) {
        return n - 3;
    }
    if (lineToFirst > wideGap) {
        return n - 2;
    }
    // At least four layers exist here, so n - 4 is valid. Tops at rows 1, 21, 33 and 40 give gaps
    // 20, 12 and 7 and choose the layer at 33; with the last at 50 the gap 17 leaves the one at
    // 21.
    if (firstToSecond > utils.verticalDist(layers[n - 3], layers[n - 4])) {
        return n - 3;
    }
    return n - 2;
}

FindPointData* FindFat::findPoint(ImgOpenCV* image)
{
    const std::unique_ptr<cv::Mat> copy = copyOf(image);
    const cv::Mat edges = copy->clone();
    Layers layers;
    Layers wideLayers;
    getContours(edges, layers, wideLayers);
    const int n = static_cast<int>(layers.size());
    if (n <= 1) {
        return notFound();
    }

    ContourUtils utils;
    Layer chosen;
    if (n == 2) {
        // A single real layer is reduced to a thin band, which puts the point near the middle of
        // the piece's height instead of on its top edge.
        chosen = utils.thinFatContour(utils.getMaxRealContour(edges, layers[0]));
    } else {
        // With three or more layers the chosen index cannot be -1.
        chosen = utils.getMaxRealContour(edges, layers[analyzeLayers(layers, wideLayers)]);
    }
    // A layer without an edge piece of the image inside it gives no point;
    // the empty box would read as a point found at (0, 0).
    if (chosen.empty()) {
        return notFound();
    }
    const cv::Rect box = cv::boundingRect(chosen);
    return found(chosen, cv::Point(box.x + box.width / 2, box.y));
}
