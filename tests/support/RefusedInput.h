#pragma once

#include <opencv2/core/mat.hpp>

#include <ostream>

// A row of a refusal table for a unit of one image input: a NULL input or
// an image the unit must refuse, and the message it must give.
struct RefusedInput
{
    const char* title;
    // Pass NULL instead of the pixels.
    bool null;
    cv::Mat pixels;
    const char* message;

    friend void PrintTo(const RefusedInput& r, std::ostream* os) { *os << r.title; }
};
