/*
 * Cuts out of another image the pixels that lie under this segment, using the segment's own pixels
 * as a bit mask. selectDataFromSource has liesInside check the offset, the size and the mask's
 * channels, clones the region, has maskRegion AND it in place, and wraps the result in a new
 * segment at the same offset. Both helpers log their refusal through logRefusal, and the caller
 * then gets a null pointer. The bounds must pass before the region is cut, because OpenCV throws
 * on a range outside the matrix.
 */
#include "lumivex/Data/ImgSegment.h"

#include "lumivex/Base/LumivexLogSites.h"
#include "lumivex/Base/SourceLog.h"
#include "lumivex/Base/TypeName.h"

#include <opencv2/core.hpp>

#include <vector>

ImgSegment::ImgSegment() : segmentOffset(0, 0) {}

ImgSegment::ImgSegment(const cv::Mat& m, cv::Point_<int> offset) : ImgOpenCV(m), segmentOffset(offset) {}

ImgSegment::ImgSegment(std::string path, cv::Point_<int> offset) : ImgOpenCV(path), segmentOffset(offset) {}

ImgSegment::~ImgSegment() = default;

cv::Point_<int> ImgSegment::offset() const
{
    return segmentOffset;
}

void ImgSegment::setOffset(const cv::Point_<int>& offset)
{
    segmentOffset = offset;
}

cv::Range ImgSegment::getColRange()
{
    // An x offset of 10 with 5 columns gives the range 10 to 15, and column 15 is already outside.
    return cv::Range(segmentOffset.x, segmentOffset.x + getDataConst()->cols);
}

cv::Range ImgSegment::getRowRange()
{
    return cv::Range(segmentOffset.y, segmentOffset.y + getDataConst()->rows);
}

QString ImgSegment::toString() const
{
    const cv::Mat& pixels = *getDataConst();
    return "Segment " + QString::fromStdString(getName()) + " Position(" + QString::number(segmentOffset.x) + "," +
           QString::number(segmentOffset.y) + ")" + " Size(" + QString::number(pixels.cols) + "," +
           QString::number(pixels.rows) + ")";
}

ImgSegment* ImgSegment::selectDataFromSource(const ImgOpenCV& source) const
{
    const cv::Mat mask = getDataConst()->clone();
    const cv::Mat& sourcePixels = *source.getDataConst();
    if (!liesInside(mask, sourcePixels)) {
        return nullptr;
    }
    // These int sums cannot overflow here: liesInside has shown that each end is at most the
    // source's own size.
    const cv::Range rows(segmentOffset.y, segmentOffset.y + mask.rows);
    const cv::Range cols(segmentOffset.x, segmentOffset.x + mask.cols);
    // A submatrix shares the source's pixels; without the clone the AND below would write into the
    // source image.
    cv::Mat region = sourcePixels(rows, cols).clone();
    if (!maskRegion(region, mask)) {
        return nullptr;
    }
    return new ImgSegment(region, segmentOffset);
}

bool ImgSegment::liesInside(const cv::Mat& mask, const cv::Mat& source) const
{
    // A negative offset would reach before the source's first row or column.
    if (segmentOffset.x < 0 || segmentOffset.y < 0) {
        logRefusal(LumivexLogSites::segmentNegativeOffset,
                   "Segment select data from source negative offset: " + QString::number(segmentOffset.x) + "," +
                       QString::number(segmentOffset.y));
        return false;
    }
    // Summed in 64 bits: an offset near the int range must not wrap past the check.
    const qint64 colEnd = static_cast<qint64>(segmentOffset.x) + mask.cols;
    // An end equal to the source's width still fits: in a source 100 columns wide, 10 mask columns
    // pass at offset 90, while offset 91 ends at 101 and is refused.
    if (colEnd > source.cols) {
        logRefusal(LumivexLogSites::segmentColsOverflow, "Segment select data from source cols overflow: " +
                                                             QString::number(colEnd) + " > " +
                                                             QString::number(source.cols));
        return false;
    }
    const qint64 rowEnd = static_cast<qint64>(segmentOffset.y) + mask.rows;
    if (rowEnd > source.rows) {
        logRefusal(LumivexLogSites::segmentRowsOverflow, "Segment select data from source rows overflow: " +
                                                             QString::number(rowEnd) + " > " +
                                                             QString::number(source.rows));
        return false;
    }
    if (mask.channels() != 1) {
        logRefusal(LumivexLogSites::segmentMaskChannels,
                   "Segment select data from source this mat different number of channels: " +
                       QString::number(mask.channels()));
        return false;
    }
    return true;
}

bool ImgSegment::maskRegion(cv::Mat& region, const cv::Mat& mask) const
{
    if (region.channels() != 1 && region.channels() != 3) {
        logRefusal(LumivexLogSites::segmentSourceChannels,
                   "Segment select data from source unprocessable number of channels: " +
                       QString::number(region.channels()));
        return false;
    }
    // OpenCV ANDs only elements of one depth and throws otherwise.
    if (mask.depth() != region.depth()) {
        logRefusal(LumivexLogSites::segmentMaskDepth, "Segment select data from source this mat different depth: " +
                                                          QString::number(mask.depth()) + " != " +
                                                          QString::number(region.depth()));
        return false;
    }
    if (region.channels() == 1) {
        // The AND works on bits, not on zero or non-zero: in 8-bit pixels a mask value of 255
        // keeps a pixel and 0 clears it, but 15 turns 200 into 8.
        cv::bitwise_and(region, mask, region);
        return true;
    }
    // OpenCV wants equal channel counts on both sides of the AND, so the one-channel mask is
    // applied to each of the three planes in turn and the planes are then merged back into the
    // caller's region.
    std::vector<cv::Mat> planes;
    cv::split(region, planes);
    for (cv::Mat& plane : planes) {
        cv::bitwise_and(plane, mask, plane);
    }
    cv::merge(planes, region);
    return true;
}

void ImgSegment::logRefusal(const LogSite& site, const QString& text) const
{
    SourceLog::write(LogLevel::Failure, site, TypeName::ofObject(*this), text);
}
