#include "lumivex/Filters/ContourJoin.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Utils/ContourFinder.h"
#include "lumivex/Utils/mymath.h"
#include "lumivex/Validators/ImageValidator.h"

#include <opencv2/imgproc.hpp>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace
{
// The stretch of a closed outline that faces the other blob: the points
// start to end, wrapping past the last point; start -1 when none faces it.
struct Run
{
    int start;
    int end;
};

// Every index whose flag differs from the one before it, the outline being
// closed.
std::vector<int> changeIndices(const std::vector<bool>& flags)
{
    const int n = static_cast<int>(flags.size());
    std::vector<int> changes;
    for (int k = 0; k < n; ++k) {
        if (flags[k] != flags[(k + n - 1) % n]) {
            changes.push_back(k);
        }
    }
    return changes;
}

// The longest run of facing points, scored by the plain index difference of
// its two ends, so a run that wraps past index 0 scores as that difference.
Run facingRun(const std::vector<bool>& flags)
{
    const int n = static_cast<int>(flags.size());
    const std::vector<int> changes = changeIndices(flags);
    if (changes.empty()) {
        return flags[0] ? Run{0, (n / 2) % n} : Run{-1, 1 % n};
    }
    const int count = static_cast<int>(changes.size());
    Run best{-1, -1};
    int bestScore = -1;
    for (int t = 0; t < count; ++t) {
        const int s = changes[t];
        if (!flags[s]) {
            continue;
        }
        const int e = changes[(t + 1) % count];
        if (std::abs(e - s) > bestScore) {
            bestScore = std::abs(e - s);
            best = Run{s, e - 1};
        }
    }
    if (bestScore <= 1) {
        best.end = (best.start + 2) % n;
    }
    return best;
}

void appendRun(const std::vector<cv::Point>& points, Run run, std::vector<cv::Point>& polygon)
{
    if (run.start < 0) {
        return;
    }
    if (run.start < run.end) {
        polygon.insert(polygon.end(), points.begin() + run.start, points.begin() + run.end + 1);
        return;
    }
    polygon.insert(polygon.end(), points.begin() + run.start, points.end());
    if (run.end >= 0) {
        polygon.insert(polygon.end(), points.begin(), points.begin() + run.end + 1);
    }
}

// The gap between two boxes along one axis, from their centres and half
// sizes in whole pixels; 0 where they overlap.
long long axisGap(int position1, int size1, int position2, int size2)
{
    const long long centre1 = position1 + size1 / 2;
    const long long centre2 = position2 + size2 / 2;
    const long long gap = std::llabs(centre1 - centre2) - (static_cast<long long>(size1) + size2) / 2;
    return gap < 0 ? 0 : gap;
}
}

ContourJoin::ContourJoin(double maxDistance, cv::Size minSize)
    : InPlaceFilter(UNIT_CONSTRUCT_STRING), maxDistance(maxDistance), minSize(minSize)
{
}

ContourJoin::~ContourJoin() = default;

void ContourJoin::checkInput(ImageValidator& validator)
{
    // The contour search takes nothing else.
    validator.hasType(CV_8UC1);
}

QString ContourJoin::describeOperation() const
{
    return "contour joining";
}

std::vector<cv::Point> ContourJoin::connectContoures(std::vector<cv::Point> first, std::vector<cv::Point> second,
                                                     double maxDistance)
{
    // An outline without points faces nothing.
    if (first.empty() || second.empty()) {
        return {};
    }
    std::vector<cv::Point> a;
    std::vector<cv::Point> b;
    cv::approxPolyDP(first, a, 2.0, true);
    cv::approxPolyDP(second, b, 2.0, true);
    std::vector<bool> facingA(a.size(), false);
    std::vector<bool> facingB(b.size(), false);
    for (size_t i = 0; i < a.size(); ++i) {
        for (size_t j = 0; j < b.size(); ++j) {
            if (mymath::vectorLength(a[i], b[j]) <= maxDistance) {
                facingA[i] = true;
                facingB[j] = true;
                break;
            }
        }
    }
    const Run runA = facingRun(facingA);
    if (runA.start < 0) {
        return {};
    }
    std::vector<cv::Point> polygon;
    appendRun(a, runA, polygon);
    appendRun(b, facingRun(facingB), polygon);
    return polygon;
}

std::vector<int> ContourJoin::findCandidates(const Contours& contours, const std::vector<cv::Vec4i>& hierarchy) const
{
    std::vector<int> candidates;
    for (int i = 0; i < static_cast<int>(contours.size()); ++i) {
        const cv::Rect box = cv::boundingRect(contours[i]);
        if (box.width >= minSize.width && box.height >= minSize.height && hierarchy[i][3] < 0) {
            candidates.push_back(i);
        }
    }
    return candidates;
}

ContourJoin::Pairs ContourJoin::findClosePairs(const Contours& contours, const std::vector<int>& candidates) const
{
    Pairs pairs;
    for (size_t p = 0; p < candidates.size(); ++p) {
        const cv::Rect r1 = cv::boundingRect(contours[candidates[p]]);
        for (size_t q = p + 1; q < candidates.size(); ++q) {
            const cv::Rect r2 = cv::boundingRect(contours[candidates[q]]);
            const double gx = static_cast<double>(axisGap(r1.x, r1.width, r2.x, r2.width));
            const double gy = static_cast<double>(axisGap(r1.y, r1.height, r2.y, r2.height));
            if (std::sqrt(gx * gx + gy * gy) <= maxDistance) {
                pairs.emplace_back(candidates[p], candidates[q]);
            }
        }
    }
    return pairs;
}

void ContourJoin::redraw(cv::Mat& image, const Contours& contours, const std::vector<cv::Vec4i>& hierarchy) const
{
    image = cv::Scalar(0);
    for (int i = 0; i < static_cast<int>(contours.size()); ++i) {
        const cv::Scalar colour = hierarchy[i][3] < 0 ? cv::Scalar(255, 255, 255, 0) : cv::Scalar(0, 0, 0, 0);
        cv::drawContours(image, contours, i, colour, -1, cv::LINE_8, hierarchy, INT_MAX, cv::Point(0, 0));
    }
}

cv::Mat ContourJoin::filter(ImgOpenCV* input)
{
    const std::unique_ptr<cv::Mat> work(input->getCopy());
    std::vector<cv::Vec4i> hierarchy;
    Contours contours = ContourFinder().getAllContours(*work, cv::RETR_TREE, cv::CHAIN_APPROX_NONE, hierarchy);
    const std::vector<int> candidates = findCandidates(contours, hierarchy);
    // Too few blobs to join: the image's own matrix, which leaves it, and
    // its buffer, as they were.
    if (contours.size() < 2 || candidates.size() < 2) {
        return *input->getDataConst();
    }
    // Every pair is chosen among the blobs as found before any is joined.
    for (const std::pair<int, int>& pair : findClosePairs(contours, candidates)) {
        std::vector<cv::Point> polygon = connectContoures(contours[pair.first], contours[pair.second], maxDistance);
        if (!polygon.empty()) {
            contours.push_back(polygon);
            // An outer contour, linked so that the hierarchy stays as long
            // as the contour list.
            hierarchy.emplace_back(0, 1, -1, -1);
        }
    }
    redraw(*work, contours, hierarchy);
    return *work;
}
