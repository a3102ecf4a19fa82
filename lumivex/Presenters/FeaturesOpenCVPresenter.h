#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Presenters/DataPresenter.h"

#include <opencv2/core/types.hpp>

class FeaturesOpenCV;

// Marks every key point of a list with a small circle.
class LUMIVEX_EXPORT FeaturesOpenCVPresenter : public DataPresenter<FeaturesOpenCV>
{
    INSTANCE_COUNTED

public:
    explicit FeaturesOpenCVPresenter(cv::Scalar_<double> colour);
    ~FeaturesOpenCVPresenter() override;

protected:
    void present(cv::Mat& canvas, FeaturesOpenCV& data) override;

private:
    cv::Scalar_<double> colour;
};
