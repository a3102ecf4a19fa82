#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Presenters/DataPresenter.h"

#include <opencv2/core/types.hpp>

#include <vector>

class FindFeatureResultOpenCV;

// Marks the key point of every match on one side: the template's key point
// (the match's train index) or the image's (its query index). A match whose
// index lies outside the chosen list, or a record without that list or
// without matches, marks nothing.
class LUMIVEX_EXPORT FeaturesResultOpenCVPresenter : public DataPresenter<FindFeatureResultOpenCV>
{
    INSTANCE_COUNTED

public:
    FeaturesResultOpenCVPresenter(bool templateSide, cv::Scalar_<double> colour);
    ~FeaturesResultOpenCVPresenter() override;

protected:
    void present(cv::Mat& canvas, FindFeatureResultOpenCV& data) override;

private:
    std::vector<cv::KeyPoint> sideKeyPoints(FindFeatureResultOpenCV& data) const;

    cv::Scalar_<double> colour;
    bool templateSide;
};
