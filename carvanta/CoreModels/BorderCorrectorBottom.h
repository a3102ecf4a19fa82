#pragma once

#include "carvanta/CarvantaExport.h"
#include "carvanta/CoreModels/BorderCorrector.h"
#include "lumivex/Base/InstanceCounting.h"

// The corner one column right of and one row below a rectangle's last pixel.
class CARVANTA_EXPORT BorderCorrectorBottom : public BorderCorrector
{
    INSTANCE_COUNTED

public:
    BorderCorrectorBottom();
    ~BorderCorrectorBottom() override;

protected:
    cv::Point_<int> cornerOf(const cv::Rect_<int>& rect) const override;
};
