#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Filters/InPlaceFilter.h"
#include "lumivex/LumivexExport.h"

// Converts an image to the depth of targetType, keeping its channel count,
// with rounding and saturation; a negative targetType keeps the type.
class LUMIVEX_EXPORT ConvertTo : public InPlaceFilter
{
    INSTANCE_COUNTED

public:
    explicit ConvertTo(int targetType);
    ~ConvertTo() override;

protected:
    cv::Mat filter(ImgOpenCV* input) override;
    QString describeOperation() const override;

private:
    int targetType;
};
