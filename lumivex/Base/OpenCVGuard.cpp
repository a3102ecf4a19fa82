#include "lumivex/Base/OpenCVGuard.h"

#include "lumivex/Base/Unit.h"

#include <opencv2/core.hpp>

bool OpenCVGuard::run(Unit& unit, const QString& imageName, const cv::Mat& image, const QString& operation,
                      const std::function<void()>& call)
{
    try {
        call();
        return true;
    } catch (const cv::Exception&) {
        unit.setStatusMessage(UnitStatusError, imageName + " has wrong type of image data(" + imageName +
                                                   " has type=" + QString::number(image.type()) + " which " +
                                                   operation + " cannot take)");
        return false;
    }
}
