#include "lumivex/Features/LineEndDetector.h"

#include "lumivex/Data/ImgOpenCV.h"

#include <opencv2/core.hpp>

namespace
{
// The ring of neighbours clockwise from the top left, as (row, column)
// offsets; its last entry is next to its first.
const int ringRows[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
const int ringCols[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
}

LineEndDetector::LineEndDetector(unsigned char threshold) : UnitFrame(UNIT_CONSTRUCT_STRING), threshold(threshold) {}

LineEndDetector::~LineEndDetector() = default;

Vector<cv::Point>* LineEndDetector::detect(ImgOpenCV* image)
{
    const cv::Mat& m = *image->getDataConst();
    // A frame of zeros lets the neighbour test read without bounds checks.
    cv::Mat padded = cv::Mat::zeros(m.rows + 2, m.cols + 2, CV_8UC1);
    // Another type would be copied into a matrix of its own, leaving the
    // frame all zero, so it has no line pixels. OpenCV refuses to copy an
    // empty image into a region by throwing; it has no pixels anyway.
    if (m.type() == CV_8UC1 && !m.empty()) {
        m.copyTo(padded(cv::Rect(1, 1, m.cols, m.rows)));
    }
    points.clear();
    for (int r = 1; r <= m.rows; ++r) {
        for (int c = 1; c <= m.cols; ++c) {
            if (isLineEnd(padded, r, c)) {
                points.push_back(cv::Point(c - 1, r - 1));
            }
        }
    }
    return &points;
}

Vector<cv::Point>* LineEndDetector::calculate(ImgOpenCV* image)
{
    return detect(image);
}

bool LineEndDetector::isLineEnd(const cv::Mat& padded, int row, int col) const
{
    if (padded.at<uchar>(row, col) <= threshold) {
        return false;
    }
    int count = 0;
    int first = -1;
    int second = -1;
    for (int i = 0; i < 8 && count <= 2; ++i) {
        if (padded.at<uchar>(row + ringRows[i], col + ringCols[i]) > threshold) {
            (count == 0 ? first : second) = i;
            ++count;
        }
    }
    if (count == 1) {
        return true;
    }
    // Two neighbours next to each other in the ring share an edge: the line
    // ends here. Two apart make this pixel a point inside the line.
    return count == 2 && (second - first == 1 || (first == 0 && second == 7));
}
