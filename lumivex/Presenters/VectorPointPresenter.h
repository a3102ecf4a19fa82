#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Data/Vector.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Presenters/DataPresenter.h"

#include <opencv2/core/types.hpp>

// Marks every point of a list with a circle of radius 1.
class LUMIVEX_EXPORT VectorPointPresenter : public DataPresenter<Vector<cv::Point_<int>>>
{
    INSTANCE_COUNTED

public:
    explicit VectorPointPresenter(cv::Scalar_<double> colour);
    ~VectorPointPresenter() override;

protected:
    void present(cv::Mat& canvas, Vector<cv::Point_<int>>& data) override;

private:
    cv::Scalar_<double> colour;
};
