#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"

#include <QString>

#include <opencv2/core/mat.hpp>

#include <functional>

class Unit;

// Runs the one OpenCV call of a unit. What OpenCV throws becomes status 1
// with a message that says what happened, so no exception leaves the unit
// and none reaches a host that cannot catch it.
class LUMIVEX_EXPORT OpenCVGuard
{
    INSTANCE_COUNTED

public:
    // False when the call threw; the unit then holds, for an OpenCV refusal
    // (and any other std::exception),
    //   imageName + " was refused by " + operation + " (" + imageName +
    //   " has type=" + type + "): " + reason
    // where reason is OpenCV's name of its error code and its own text, one
    // line ("Assertion failed: ksize > 0"), or what() of another exception;
    // and when memory ran out (std::bad_alloc, or OpenCV's "Insufficient
    // memory"),
    //   "memory ran out in " + operation + " on " + imageName + " (" +
    //   cols + " x " + rows + ", type=" + type + ")".
    static bool run(Unit& unit, const QString& imageName, const cv::Mat& image, const QString& operation,
                    const std::function<void()>& call);
};
