#pragma once

#include <opencv2/core.hpp>

#include <cmath>
#include <limits>
#include <vector>

// Per-element reading and writing of a matrix of any depth as double, and
// the saturation of a double to a depth: what the naive reference
// implementations of the tests are written with.
namespace ElementAccess
{
template <class T>
double readAs(const cv::Mat& m, int row, int index)
{
    return static_cast<double>(m.ptr<T>(row)[index]);
}

template <class T>
void writeAs(cv::Mat& m, int row, int index, double value)
{
    m.ptr<T>(row)[index] = static_cast<T>(value);
}

// Element `index` of a row counts channels: column * channels + channel.
inline double read(const cv::Mat& m, int row, int index)
{
    switch (m.depth()) {
    case CV_8U: return readAs<uchar>(m, row, index);
    case CV_8S: return readAs<schar>(m, row, index);
    case CV_16U: return readAs<ushort>(m, row, index);
    case CV_16S: return readAs<short>(m, row, index);
    case CV_32S: return readAs<int>(m, row, index);
    case CV_32F: return readAs<float>(m, row, index);
    default: return readAs<double>(m, row, index);
    }
}

// The value must already fit the depth (see saturate).
inline void write(cv::Mat& m, int row, int index, double value)
{
    switch (m.depth()) {
    case CV_8U: writeAs<uchar>(m, row, index, value); break;
    case CV_8S: writeAs<schar>(m, row, index, value); break;
    case CV_16U: writeAs<ushort>(m, row, index, value); break;
    case CV_16S: writeAs<short>(m, row, index, value); break;
    case CV_32S: writeAs<int>(m, row, index, value); break;
    case CV_32F: writeAs<float>(m, row, index, value); break;
    default: writeAs<double>(m, row, index, value); break;
    }
}

// A one-row matrix of a one-channel type holding the values, each already
// fitting the depth.
inline cv::Mat rowOf(int type, const std::vector<double>& values)
{
    cv::Mat m(1, static_cast<int>(values.size()), type);
    for (int i = 0; i < m.cols; ++i) {
        write(m, 0, i, values[i]);
    }
    return m;
}

template <class T>
double clampRounded(double value)
{
    // Ties to even, as the matrix library rounds.
    const double rounded = std::nearbyint(value);
    const double low = static_cast<double>(std::numeric_limits<T>::min());
    const double high = static_cast<double>(std::numeric_limits<T>::max());
    return rounded < low ? low : (rounded > high ? high : rounded);
}

// The value an element of the depth takes for an exact result `value`.
inline double saturate(int depth, double value)
{
    switch (depth) {
    case CV_8U: return clampRounded<uchar>(value);
    case CV_8S: return clampRounded<schar>(value);
    case CV_16U: return clampRounded<ushort>(value);
    case CV_16S: return clampRounded<short>(value);
    case CV_32S: return clampRounded<int>(value);
    case CV_32F: return static_cast<double>(static_cast<float>(value));
    default: return value;
    }
}

inline bool isInteger(int depth)
{
    return depth != CV_32F && depth != CV_64F;
}

inline const char* depthName(int depth)
{
    static const char* const names[] = {"8U", "8S", "16U", "16S", "32S", "32F", "64F", "16F"};
    return names[depth & 7];
}
}
