#include "lumivex/Filters/SegmentFromMask.h"

#include "lumivex/Utils/ContourFinder.h"
#include "lumivex/Validators/ImageValidator.h"

#include <opencv2/imgproc.hpp>

#include <climits>

namespace
{
const QString maskName = "mask";
}

// The unit keeps its own name whatever the segments are called.
SegmentFromMask::SegmentFromMask(QString name)
    : UnitFrame(UNIT_CONSTRUCT_STRING), segment(nullptr), segmentName(name)
{
}

SegmentFromMask::~SegmentFromMask() = default;

bool SegmentFromMask::maskPasses(ImgOpenCV* mask)
{
    if (mask != nullptr && !mask->getDataConst()->empty() && mask->getDataConst()->type() == CV_8UC1) {
        return true;
    }
    // Reported only while the status is clear; the unit itself never looks
    // at the status.
    ImageValidator(mask, this, maskName).notNull().hasType(CV_8UC1);
    return false;
}

ImgSegment* SegmentFromMask::calculate(ImgOpenCV* mask)
{
    if (!maskPasses(mask)) {
        return nullptr;
    }
    // The search clears the outer frame of what it searches: a copy, so the
    // caller's mask keeps its pixels.
    const ContourFinder::Contour contour =
        ContourFinder().getLargestContour(mask->getDataConst()->clone(), cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    cv::Mat blob;
    cv::Rect box;
    if (!contour.empty()) {
        box = cv::boundingRect(contour);
        blob = cv::Mat(box.height, box.width, CV_8UC1, cv::Scalar(0));
        cv::drawContours(blob, ContourFinder::Contours{contour}, 0, cv::Scalar(255), -1, cv::LINE_8, cv::noArray(),
                         INT_MAX, -box.tl());
    }
    segment.replace(new ImgSegment(blob, box.tl()));
    if (!segmentName.isEmpty()) {
        segment->setName(segmentName.toUtf8().toStdString());
    }
    return segment.get();
}
