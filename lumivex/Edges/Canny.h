#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Edges/EdgeDetector.h"
#include "lumivex/LumivexExport.h"

// Canny edges, 255 on edge pixels and 0 elsewhere: low threshold
// `threshold`, high threshold three times that, aperture 3, L1 gradient.
class LUMIVEX_EXPORT Canny : public EdgeDetector
{
    INSTANCE_COUNTED

public:
    Canny();
    ~Canny() override;

protected:
    cv::Mat detect(cv::Mat& work) override;
    QString describeOperation() const override;

private:
    int ratio;
    int apertureSize;
};
