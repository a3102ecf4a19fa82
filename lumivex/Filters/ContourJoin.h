#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Filters/InPlaceFilter.h"
#include "lumivex/LumivexExport.h"

#include <opencv2/core/types.hpp>

#include <vector>

// Joins large blobs of a binary image that lie close together: each pair
// of outer blobs whose boxes are within maxDistance gets a polygon over the
// facing parts of their outlines, and the image is redrawn from its blobs
// and these polygons. Only 8-bit one-channel images can be searched.
class LUMIVEX_EXPORT ContourJoin : public InPlaceFilter
{
    INSTANCE_COUNTED

public:
    ContourJoin(double maxDistance, cv::Size minSize);
    ~ContourJoin() override;

    // The facing run of the first outline followed by that of the second;
    // empty when no point of the first lies within maxDistance of the second.
    std::vector<cv::Point> connectContoures(std::vector<cv::Point> first, std::vector<cv::Point> second,
                                            double maxDistance);

protected:
    void checkInput(ImageValidator& validator) override;
    cv::Mat filter(ImgOpenCV* input) override;
    QString describeOperation() const override;

private:
    using Contours = std::vector<std::vector<cv::Point>>;
    using Pairs = std::vector<std::pair<int, int>>;

    std::vector<int> findCandidates(const Contours& contours, const std::vector<cv::Vec4i>& hierarchy) const;
    Pairs findClosePairs(const Contours& contours, const std::vector<int>& candidates) const;
    void redraw(cv::Mat& image, const Contours& contours, const std::vector<cv::Vec4i>& hierarchy) const;

    double maxDistance;
    cv::Size minSize;
};
