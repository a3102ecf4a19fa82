#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/LogSite.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/LumivexExport.h"

#include <QString>

#include <opencv2/core/types.hpp>

#include <string>

// An image cut from a larger one, with the place of its top-left pixel in
// that image, so that it can later take the pixels under it from another
// image of the same scene.
class LUMIVEX_EXPORT ImgSegment : public ImgOpenCV
{
    INSTANCE_COUNTED

public:
    ImgSegment();
    ImgSegment(const cv::Mat& m, cv::Point_<int> offset);
    ImgSegment(std::string path, cv::Point_<int> offset);
    ~ImgSegment() override;

    cv::Point_<int> offset() const;
    void setOffset(const cv::Point_<int>& offset);
    // The columns and rows the segment covers in its source, end exclusive.
    cv::Range getColRange();
    cv::Range getRowRange();

    virtual QString toString() const;

    // A new segment of the source's pixels under this one, masked by this
    // segment's own pixels; NULL, with a failure log entry, when the segment
    // does not lie inside the source or the two cannot be combined. The
    // caller deletes the new segment.
    ImgSegment* selectDataFromSource(const ImgOpenCV& source) const;

private:
    // Whether the mask lies whole inside the source; logs why not.
    bool liesInside(const cv::Mat& mask, const cv::Mat& source) const;
    // ANDs every plane of the region with the mask; logs why it cannot.
    bool maskRegion(cv::Mat& region, const cv::Mat& mask) const;
    void logRefusal(const LogSite& site, const QString& text) const;

    cv::Point_<int> segmentOffset;
};
