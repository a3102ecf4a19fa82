#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"

#include <QString>

#include <opencv2/core/mat.hpp>

#include <functional>

class Unit;

// Runs the one OpenCV call of a unit. An input that OpenCV refuses by
// throwing becomes status 1 with a message in the form of the input checks,
// so no exception leaves the unit.
class LUMIVEX_EXPORT OpenCVGuard
{
    INSTANCE_COUNTED

public:
    // False when OpenCV refused: the unit then holds imageName + " has wrong
    // type of image data(" + imageName + " has type=" + type + " which " +
    // operation + " cannot take)".
    static bool run(Unit& unit, const QString& imageName, const cv::Mat& image, const QString& operation,
                    const std::function<void()>& call);
};
