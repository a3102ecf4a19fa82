#include "carvanta/CoreModels/FindRectangle.h"

#include "lumivex/Data/ImgOpenCV.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <climits>

namespace
{
// The inclusive range first to first + length, cut to 0 .. size - 1 (wide
// arithmetic, so that no area overflows).
void clampedRange(int first, int length, int size, long long& from, long long& to)
{
    from = std::max<long long>(first, 0);
    to = std::min<long long>(static_cast<long long>(first) + length, size - 1);
}
}

FindRectangle::FindRectangle(cv::Rect_<int> area)
    : UnitFrame(UNIT_CONSTRUCT_STRING), area(area)
{
}

FindRectangle::~FindRectangle() = default;

ImgOpenCV* FindRectangle::calculate(ImgOpenCV* image)
{
    cv::Mat work = image->getDataConst()->clone();
    long long firstRow, lastRow, firstCol, lastCol;
    clampedRange(area.y, area.width, work.rows, firstRow, lastRow);
    clampedRange(area.x, area.height, work.cols, firstCol, lastCol);

    int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
    for (long long r = firstRow; r <= lastRow; ++r) {
        const uchar* row = work.ptr<uchar>(static_cast<int>(r));
        for (long long c = firstCol; c <= lastCol; ++c) {
            if (row[c] == 255) {
                left = std::min(left, static_cast<int>(c));
                right = std::max(right, static_cast<int>(c));
                top = std::min(top, static_cast<int>(r));
                bottom = std::max(bottom, static_cast<int>(r));
            }
        }
    }
    // Without a white pixel there is no box; its corners would lie at the
    // largest int and -1, which the drawing cannot take.
    if (right >= 0) {
        cv::rectangle(work, cv::Point(left, top), cv::Point(right, bottom), cv::Scalar(255, 255, 255, 0),
                      cv::FILLED, cv::LINE_8, 0);
    }
    result->setImg(work);
    return result.get();
}
