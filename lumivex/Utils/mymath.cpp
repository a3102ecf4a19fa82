#include "lumivex/Utils/mymath.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

int mymath::round(double x)
{
    // The rounded magnitude is tested before it becomes an int: converting a
    // double past the range, or negating INT_MIN, is undefined. Inside the
    // range the formula is unchanged, bit for bit.
    const double pastRange = 2147483648.0;
    if (std::isnan(x)) {
        return INT_MIN;
    }
    if (x == 0) {
        return 0;
    }
    if (x > 0) {
        const double up = std::floor(x + 0.5);
        return up >= pastRange ? INT_MAX : static_cast<int>(up);
    }
    const double down = std::floor(0.5 - x);
    // 2^31 itself is INT_MIN, inside the range.
    return down >= pastRange ? INT_MIN : -static_cast<int>(down);
}

int mymath::vectorLength(cv::Point a, cv::Point b)
{
    // Squares of far-apart points overflow 32 bits: the sum is formed in 64.
    const std::uint64_t dx = std::llabs(static_cast<long long>(a.x) - b.x);
    const std::uint64_t dy = std::llabs(static_cast<long long>(a.y) - b.y);
    const std::uint64_t longest = INT_MAX;
    if (dx >= longest || dy >= longest) {
        return INT_MAX;
    }
    const std::uint64_t sum = dx * dx + dy * dy;
    if (sum >= longest * longest) {
        return INT_MAX;
    }
    // The floating root may be one off for large sums; settle on the integer root.
    std::uint64_t root = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(sum)));
    while (root * root > sum) {
        --root;
    }
    while ((root + 1) * (root + 1) <= sum) {
        ++root;
    }
    return static_cast<int>(root);
}

double mymath::calcAngle(cv::Point a, cv::Point b, cv::Point c)
{
    const cv::Point2d u(double(a.x) - b.x, double(a.y) - b.y);
    const cv::Point2d v(double(b.x) - c.x, double(b.y) - c.y);
    const double lengthU = std::sqrt(u.dot(u));
    const double lengthV = std::sqrt(v.dot(v));
    // A side of zero length has no direction.
    if (lengthU == 0 || lengthV == 0) {
        return 0;
    }
    const cv::Point2d nu(u.x / lengthU, u.y / lengthU);
    const cv::Point2d nv(v.x / lengthV, v.y / lengthV);
    const double cosine = -(nu.x * nv.x + nu.y * nv.y);
    const double sine = nu.x * nv.y - nu.y * nv.x;
    const double d = std::acos(std::min(std::fabs(cosine), 1.0)) * 57.29577957855229;
    if (cosine >= 0 && sine >= 0) {
        return d;
    }
    if (cosine < 0 && sine > 0) {
        return 180 - d;
    }
    if (cosine < 0 && sine < 0) {
        return 180 + d;
    }
    return 360 - d;
}
