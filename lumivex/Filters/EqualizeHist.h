#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Filters/InPlaceFilter.h"
#include "lumivex/LumivexExport.h"

// Spreads the grey levels of an 8-bit one-channel image over 0 to 255 by
// histogram equalisation.
class LUMIVEX_EXPORT EqualizeHist : public InPlaceFilter
{
    INSTANCE_COUNTED

public:
    EqualizeHist();
    ~EqualizeHist() override;

protected:
    void checkInput(ImageValidator& validator) override;
    cv::Mat filter(ImgOpenCV* input) override;
    QString describeOperation() const override;
};
