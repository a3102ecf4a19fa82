#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Filters/InPlaceFilter.h"
#include "lumivex/LumivexExport.h"

// Sets every element of every channel of an image to one value, converted
// to the image's depth; size and type stay.
class LUMIVEX_EXPORT SetBackgroundColor : public InPlaceFilter
{
    INSTANCE_COUNTED

public:
    explicit SetBackgroundColor(unsigned char color);
    ~SetBackgroundColor() override;

protected:
    cv::Mat filter(ImgOpenCV* input) override;
    QString describeOperation() const override;

private:
    unsigned char color;
};
