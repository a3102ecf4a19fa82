/*
 * Wraps a model's drawing call in the checks around it: run stops at a null image, picks the unit
 * to report to, then makes the call under OpenCVGuard. Models with position rules use hasImage and
 * onPixels before run.
 */
#include "lumivex/Drawing/DrawCall.h"

#include "lumivex/Base/OpenCVGuard.h"
#include "lumivex/Base/Unit.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Validators/CoordinateCheck.h"

#include <opencv2/core.hpp>

bool DrawCall::hasImage(Unit* reporter, ImgOpenCV* input)
{
    if (input != nullptr) {
        return true;
    }
    if (reporter != nullptr) {
        reporter->setStatusMessage(UnitStatusError, "input image is NULL");
    }
    return false;
}

bool DrawCall::onPixels(Unit& reporter, const cv::Mat& image, std::initializer_list<Coordinate> coordinates)
{
    for (const Coordinate& c : coordinates) {
        const int limit = c.vertical ? image.rows : image.cols;
        // A width of 100 allows 0 to 99; the first value outside ends the loop, so later ones go
        // unreported.
        if (!CoordinateCheck::inRange(reporter, c.prefix, c.value, limit - 1, limit)) {
            return false;
        }
    }
    return true;
}

void DrawCall::run(Unit* reporter, ImgOpenCV* input, const QString& operation,
                   const std::function<void(cv::Mat&)>& call)
{
    if (!hasImage(reporter, input)) {
        return;
    }
    cv::Mat& image = *input->getData();
    // Must outlive the guarded call, since the unread unit sits inside it.
    Reporter told(reporter);
    OpenCVGuard::run(told.unit(), "input image", image, operation, [&] { call(image); });
}
