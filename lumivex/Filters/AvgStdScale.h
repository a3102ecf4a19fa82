#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Filters/InPlaceFilter.h"
#include "lumivex/LumivexExport.h"

// Maps stdScale standard deviations on either side of a one-channel image's
// mean onto 0 to 255, each step in the image's own depth. The result goes into
// the image's own pixels, which hosts' older headers onto them see.
class LUMIVEX_EXPORT AvgStdScale : public InPlaceFilter
{
    INSTANCE_COUNTED

public:
    explicit AvgStdScale(double stdScale);
    ~AvgStdScale() override;

protected:
    void checkInput(ImageValidator& validator) override;
    QString refusal(const cv::Mat& checked) const override;
    cv::Mat filter(ImgOpenCV* input) override;
    QString describeOperation() const override;
    WriteBack writeBack() const override;

private:
    double stdScale;
};
