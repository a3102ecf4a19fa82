#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Filters/InPlaceFilter.h"
#include "lumivex/LumivexExport.h"

// Stretches a one-channel image's own minimum to maximum onto newMin to
// newMax and leaves an 8-bit image: an 8-bit image in its own pixels, any
// other one in a new 8-bit matrix. Each call writes a "min … max …" trace
// line through Qt's message logger.
class LUMIVEX_EXPORT MinMaxScale : public InPlaceFilter
{
    INSTANCE_COUNTED

public:
    MinMaxScale(int newMin, int newMax);
    ~MinMaxScale() override;

protected:
    void checkInput(ImageValidator& validator) override;
    cv::Mat filter(ImgOpenCV* input) override;
    QString describeOperation() const override;
    WriteBack writeBack() const override;

private:
    int newMin;
    int newMax;
};
