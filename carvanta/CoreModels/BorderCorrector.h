#pragma once

#include "carvanta/CarvantaExport.h"
#include "lumivex/Base/UnitFrame.h"
#include "lumivex/Interfaces/iUnaryOperationG.h"

#include <QString>

#include <opencv2/core/types.hpp>

// Turns a rectangle into one of its corners, held by the unit and
// overwritten by every call.
class CARVANTA_EXPORT BorderCorrector : public UnitFrame<iUnaryOperationG<cv::Rect_<int>, cv::Point_<int>>>
{
public:
    ~BorderCorrector() override;

    cv::Point_<int>* calculate(cv::Rect_<int>* rect) override;

protected:
    explicit BorderCorrector(QString unitName);

    virtual cv::Point_<int> cornerOf(const cv::Rect_<int>& rect) const = 0;

private:
    cv::Point_<int> corner;
};
