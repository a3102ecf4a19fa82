#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/UnitFrame.h"
#include "lumivex/Data/Vector.h"
#include "lumivex/Features/iPointDetector.h"
#include "lumivex/LumivexExport.h"

#include <opencv2/core/mat.hpp>
#include <opencv2/core/types.hpp>

class ImgOpenCV;

// The end points of lines in an 8-bit one-channel image: every line pixel
// (brighter than the threshold) with exactly one line-pixel neighbour, or
// with two that touch each other. Beyond the border counts as background.
// It checks nothing and never sets a status: an image of another type has
// no line pixels.
class LUMIVEX_EXPORT LineEndDetector : public UnitFrame<iPointDetector>
{
    INSTANCE_COUNTED

public:
    explicit LineEndDetector(unsigned char threshold);
    ~LineEndDetector() override;

    // The ends in scan order (row by row, each from left to right) as
    // (column, row) of the image, in the detector's own list; the same list
    // at every call, emptied and refilled. The image must not be NULL.
    Vector<cv::Point>* detect(ImgOpenCV* image) override;
    // detect, through the virtual table.
    Vector<cv::Point>* calculate(ImgOpenCV* image) override;

private:
    bool isLineEnd(const cv::Mat& padded, int row, int col) const;

    unsigned char threshold;
    // Held by value: its storage is reused from call to call.
    Vector<cv::Point> points;
};
