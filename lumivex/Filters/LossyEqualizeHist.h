#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Filters/InPlaceFilter.h"
#include "lumivex/LumivexExport.h"

#include <opencv2/core/types.hpp>

// Holds the parameters of an equalisation that clips the darkest and
// brightest shares of the pixels. It checks them and its one-channel input
// but leaves the image as it is: the equalisation itself was never written.
class LUMIVEX_EXPORT LossyEqualizeHist : public InPlaceFilter
{
    INSTANCE_COUNTED

public:
    LossyEqualizeHist(double lowLoseThrash, double highLoseThrash, double thirdValue, cv::Range imageRange);
    ~LossyEqualizeHist() override;

    // Range(0, 1) whatever the matrix; the matrix is not read.
    cv::Range getImageRange(cv::Mat image);

protected:
    void checkInput(ImageValidator& validator) override;
    cv::Mat filter(ImgOpenCV* input) override;
    WriteBack writeBack() const override;

private:
    double thirdValue;
    double lowLoseThrash;
    double highLoseThrash;
    cv::Range imageRange;
};
