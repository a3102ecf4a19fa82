/*
 * Swaps diagonal quadrants for the Fourier units, with helpers that crop to even size and word the
 * refusal of single lines.
 */
#include "lumivex/Operations/QuadrantSwap.h"

void QuadrantSwap::recomb(const cv::Mat& src, cv::Mat& dst)
{
    // Zeros rather than uninitialised memory where an odd size leaves a
    // column or row unwritten.
    cv::Mat tmp = cv::Mat::zeros(src.size(), src.type());
    // With 5 columns this is 2: columns 0-1 and 2-3 change places and column 4 stays 0.
    const int cx = src.cols / 2;
    const int cy = src.rows / 2;
    if (cx > 0 && cy > 0) {
        const cv::Size block(cx, cy);
        src(cv::Rect(cv::Point(0, 0), block)).copyTo(tmp(cv::Rect(cv::Point(cx, cy), block)));
        src(cv::Rect(cv::Point(cx, cy), block)).copyTo(tmp(cv::Rect(cv::Point(0, 0), block)));
        src(cv::Rect(cv::Point(cx, 0), block)).copyTo(tmp(cv::Rect(cv::Point(0, cy), block)));
        src(cv::Rect(cv::Point(0, cy), block)).copyTo(tmp(cv::Rect(cv::Point(cx, 0), block)));
    }
    // Assigned last, so src is read completely even when dst is the same matrix.
    dst = tmp;
}

cv::Mat QuadrantSwap::evenTopLeft(const cv::Mat& m)
{
    // Integer division drops the odd line: 7 becomes 6.
    return m(cv::Rect(0, 0, m.cols / 2 * 2, m.rows / 2 * 2));
}

QString QuadrantSwap::singleLineText(const cv::Mat& m, const QString& name)
{
    if (m.rows == 1) {
        return name + " has only one row";
    }
    if (m.cols == 1) {
        return name + " has only one col";
    }
    return QString();
}
