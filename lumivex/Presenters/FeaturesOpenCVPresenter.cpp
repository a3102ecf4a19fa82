/*
 * Draws one mark per key point in the configured colour; presentData calls present with a fresh
 * copy of the image, so marks from earlier calls do not accumulate.
 */
#include "lumivex/Presenters/FeaturesOpenCVPresenter.h"

#include "lumivex/Data/FeaturesOpenCV.h"
#include "lumivex/Presenters/KeyPointMark.h"

FeaturesOpenCVPresenter::FeaturesOpenCVPresenter(cv::Scalar_<double> colour)
    : DataPresenter("FeaturesOpenCVPresenter::presentData"), colour(colour)
{
}

FeaturesOpenCVPresenter::~FeaturesOpenCVPresenter() = default;

void FeaturesOpenCVPresenter::present(cv::Mat& canvas, FeaturesOpenCV& data)
{
    for (const cv::KeyPoint& keyPoint : data.getFeatures()) {
        KeyPointMark::draw(canvas, keyPoint, colour);
    }
}
