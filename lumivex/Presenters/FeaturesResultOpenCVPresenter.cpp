/*
 * Draws the key points that take part in matches, on either the template or the image side. The
 * side chosen at construction decides both which list is read and which index of a match points
 * into it, so the two choices must stay in step.
 */
#include "lumivex/Presenters/FeaturesResultOpenCVPresenter.h"

#include "lumivex/Data/FeaturesOpenCV.h"
#include "lumivex/Data/FindFeatureResultOpenCV.h"
#include "lumivex/Data/MatchOpenCV.h"
#include "lumivex/Presenters/KeyPointMark.h"

FeaturesResultOpenCVPresenter::FeaturesResultOpenCVPresenter(bool templateSide, cv::Scalar_<double> colour)
    : DataPresenter("FeaturesResultOpenCVPresenter::presentData"), colour(colour), templateSide(templateSide)
{
}

FeaturesResultOpenCVPresenter::~FeaturesResultOpenCVPresenter() = default;

std::vector<cv::KeyPoint> FeaturesResultOpenCVPresenter::sideKeyPoints(FindFeatureResultOpenCV& data) const
{
    FeaturesOpenCV* side = templateSide ? data.getTemplateFeatures() : data.getImageFeatures();
    // A missing list becomes an empty one, so the range check in present skips every match.
    return side != nullptr ? side->getFeatures() : std::vector<cv::KeyPoint>();
}

void FeaturesResultOpenCVPresenter::present(cv::Mat& canvas, FindFeatureResultOpenCV& data)
{
    if (data.getMatchPoints() == nullptr) {
        return;
    }
    const std::vector<cv::KeyPoint> keyPoints = sideKeyPoints(data);
    for (const cv::DMatch& match : data.getMatchPoints()->getMatch()) {
        // A match with trainIdx 7 and queryIdx 2 marks template key point 7 or image key point 2.
        const int index = templateSide ? match.trainIdx : match.queryIdx;
        // Matches of another pair of lists would read past this one.
        if (index < 0 || static_cast<std::size_t>(index) >= keyPoints.size()) {
            continue;
        }
        KeyPointMark::draw(canvas, keyPoints[index], colour);
    }
}
