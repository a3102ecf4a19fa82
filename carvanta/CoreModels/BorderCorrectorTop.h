#pragma once

#include "carvanta/CarvantaExport.h"
#include "carvanta/CoreModels/BorderCorrector.h"
#include "lumivex/Base/InstanceCounting.h"

// The top-left corner of a rectangle: the offset of a cut-out in its image.
class CARVANTA_EXPORT BorderCorrectorTop : public BorderCorrector
{
    INSTANCE_COUNTED

public:
    BorderCorrectorTop();
    ~BorderCorrectorTop() override;

protected:
    cv::Point_<int> cornerOf(const cv::Rect_<int>& rect) const override;
};
