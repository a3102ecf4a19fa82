#include "lumivex/Operations/ExtractEdges.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Validators/ImageValidator.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <vector>

namespace
{
// A visit whose pixel has joined the group, at the next position of its
// rings: ring d, step k from 1 - d to d, and the side (above, right, below,
// left) within the step.
struct PendingVisit
{
    int x;
    int y;
    int ring;
    int step;
    int side;
};

cv::Point_<int> ringPosition(const PendingVisit& v)
{
    switch (v.side) {
    case 0: return {v.x + v.step, v.y - v.ring};
    case 1: return {v.x + v.ring, v.y + v.step};
    case 2: return {v.x - v.step, v.y + v.ring};
    default: return {v.x - v.ring, v.y - v.step};
    }
}

void advance(PendingVisit& v)
{
    if (++v.side < 4) {
        return;
    }
    v.side = 0;
    if (++v.step > v.ring) {
        ++v.ring;
        v.step = 1 - v.ring;
    }
}

// Marks the pixel visited; true when it is inside, was not visited before
// and is non-zero, and so joins the group.
bool joins(Vector<cv::Point_<int>>& group, const cv::Point_<int>& p, cv::Mat& visited, const cv::Mat& image)
{
    if (p.y < 0 || p.x < 0 || p.y >= image.rows || p.x >= image.cols) {
        return false;
    }
    unsigned char& mark = visited.ptr<unsigned char>(p.y)[p.x];
    if (mark != 0) {
        return false;
    }
    mark = 255;
    if (image.ptr<unsigned char>(p.y)[p.x] == 0) {
        return false;
    }
    group.push_back(p);
    return true;
}
}

ExtractEdges::ExtractEdges(int distance) : UnitFrame(UNIT_CONSTRUCT_STRING), distance(distance) {}

ExtractEdges::~ExtractEdges() = default;

Vector<Vector<cv::Point_<int>>>* ExtractEdges::calculate(ImgOpenCV* image)
{
    result.clear();
    // The visit reads pixels as bytes.
    if (!ImageValidator(image, this, "input").notNull().oneChannel().hasType(CV_8UC1).isValid()) {
        return &result;
    }
    const cv::Mat copy = image->getDataConst()->clone();
    cv::Mat visited = cv::Mat::zeros(copy.rows, copy.cols, CV_8UC1);
    for (int y = 0; y < copy.rows; ++y) {
        for (int x = 0; x < copy.cols; ++x) {
            Vector<cv::Point_<int>> group;
            findEdge(group, y, x, visited, copy, distance);
            if (group.size() != 0) {
                result.push_back(group);
            }
        }
    }
    return &result;
}

void ExtractEdges::findEdge(Vector<cv::Point_<int>>& group, int y, int x, cv::Mat visited, cv::Mat image,
                            int distance)
{
    // Every position of a ring as wide as the image lies outside it.
    const int rings = std::min(distance, std::max(image.rows, image.cols) - 1);
    if (!joins(group, {x, y}, visited, image) || rings < 1) {
        return;
    }
    std::vector<PendingVisit> pending{{x, y, 1, 0, 0}};
    while (!pending.empty()) {
        PendingVisit& visit = pending.back();
        if (visit.ring > rings) {
            pending.pop_back();
            continue;
        }
        const cv::Point_<int> next = ringPosition(visit);
        advance(visit);
        if (joins(group, next, visited, image)) {
            pending.push_back({next.x, next.y, 1, 0, 0});
        }
    }
}
