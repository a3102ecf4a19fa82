#include "carvanta/Wrappers/AddDrawModelWrapper.h"

#include "carvanta/CoreModels/DrawOutput.h"
#include "carvanta/CoreModels/ImageOutput.h"

#include <opencv2/core/types.hpp>

#include <cmath>
#include <limits>

namespace
{
// The record's point in whole pixels, truncated toward zero (318.7 gives
// 318). A coordinate no int can hold, which a host may have set, would be
// undefined to convert: such a point is handed on as not found.
cv::Point pixelOf(const RecognizedPoint& point)
{
    const auto fits = [](double v) {
        return std::isfinite(v) && std::trunc(v) >= std::numeric_limits<int>::min() &&
               std::trunc(v) <= std::numeric_limits<int>::max();
    };
    if (!fits(point.x) || !fits(point.y)) {
        return cv::Point(-1, -1);
    }
    return cv::Point(static_cast<int>(point.x), static_cast<int>(point.y));
}
}

AddDrawModelWrapper::AddDrawModelWrapper(QString outputKey, QString drawModelKey)
    : outputKey(outputKey), drawModelKey(drawModelKey)
{
    setID("AddDrawModelWrapper");
}

AddDrawModelWrapper::~AddDrawModelWrapper() = default;

void AddDrawModelWrapper::wrapperBody()
{
    ImageOutput* output = getPortData<ImageOutput>(outputKey, true);
    DrawOutput* model = getPortData<DrawOutput>(drawModelKey, true);
    if (!statusIsClear()) {
        return;
    }
    model->setPoints(pixelOf(output->getPoint1()), pixelOf(output->getPoint2()), pixelOf(output->getPoint3()));
    // The same object again, as the drawing step reads it from here.
    storeToResult(drawModelKey, model);
}
