/*
 * Computes reference results by plain loops: a box becomes two constant kernels, and a separable
 * filter becomes a pass along the rows followed by one along the columns, with each out-of-range
 * index folded back into the image.
 */
#include "support/NaiveFilter.h"

int NaiveFilter::reflect101(int i, int n)
{
    // With one pixel the loop below would swing between 1 and -1 for ever.
    if (n == 1) {
        return 0;
    }
    // Repeats because one reflection may overshoot the other edge: for n = 3, i = -5 goes to 5,
    // then -1, then 1.
    while (i < 0 || i >= n) {
        i = i < 0 ? -i : 2 * n - 2 - i;
    }
    return i;
}

namespace
{
// One pass of a 1-D kernel along the rows (across) or the columns.
cv::Mat pass(const cv::Mat& src, const std::vector<double>& kernel, int anchor, bool across)
{
    cv::Mat result(src.size(), src.type());
    const int channels = src.channels();
    for (int r = 0; r < src.rows; ++r) {
        for (int c = 0; c < src.cols; ++c) {
            for (int ch = 0; ch < channels; ++ch) {
                double sum = 0;
                for (int i = 0; i < static_cast<int>(kernel.size()); ++i) {
                    // The kernel is not flipped: with anchor 1, row 0 reads rows 1, 0 and 1 for
                    // three elements.
                    const int rr = across ? r : NaiveFilter::reflect101(r - anchor + i, src.rows);
                    const int cc = across ? NaiveFilter::reflect101(c - anchor + i, src.cols) : c;
                    sum += kernel[i] * src.ptr<double>(rr)[cc * channels + ch];
                }
                result.ptr<double>(r)[c * channels + ch] = sum;
            }
        }
    }
    return result;
}
}

cv::Mat NaiveFilter::separable(const cv::Mat& src, const std::vector<double>& kx, const std::vector<double>& ky,
                               int ax, int ay)
{
    cv::Mat source;
    // Both passes stay in doubles, so rounding and saturation happen once, in the last conversion.
    src.convertTo(source, CV_64FC(src.channels()));
    const cv::Mat filtered = pass(pass(source, kx, ax, true), ky, ay, false);
    cv::Mat out;
    filtered.convertTo(out, src.type());
    return out;
}

cv::Mat NaiveFilter::box(const cv::Mat& src, cv::Size size, cv::Point anchor)
{
    const int ax = anchor.x < 0 ? size.width / 2 : anchor.x;
    const int ay = anchor.y < 0 ? size.height / 2 : anchor.y;
    return separable(src, std::vector<double>(size.width, 1.0 / size.width),
                     std::vector<double>(size.height, 1.0 / size.height), ax, ay);
}
