#pragma once

#include <opencv2/core.hpp>

#include <cstdint>

// Images of random values for tests. Each comes from a seed or from the
// caller's running generator, so every run sees the same pixels.
namespace RandomImage
{
// Every element uniform in [low, high), drawn from the generator.
cv::Mat uniform(cv::RNG& rng, int rows, int cols, int type, double low = 0, double high = 256);
// The same from a generator of its own, started at `seed`.
cv::Mat uniform(int rows, int cols, int type, std::uint64_t seed, double low = 0, double high = 256);
// Rows and columns each from 1 to sideLimit - 1, drawn first, then values
// uniform in [0, 256).
cv::Mat ofRandomSize(cv::RNG& rng, int type, int sideLimit);
// Every byte uniform: any bit pattern, NaNs and infinities of the float
// depths included.
cv::Mat bytes(cv::RNG& rng, int rows, int cols, int type);
// Uniform over the depth's whole range (-1000 to 1000 for the float depths;
// 32-bit integers to +-1000000, or +-1000 when `small`), with about
// `zeroShare` of the elements 0.
cv::Mat overDepthRange(cv::RNG& rng, int rows, int cols, int type, bool small, double zeroShare);
}
