#pragma once

#include "carvanta/CarvantaExport.h"
#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/OwnedResult.h"

#include <opencv2/core/mat.hpp>

#include <memory>
#include <vector>

class FindPointData;
class ImgOpenCV;

// Second base of the point finders: owns the record that every search
// fills and returns, the same object for the finder's whole life.
class CARVANTA_EXPORT FindPointBase
{
    INSTANCE_COUNTED

public:
    FindPointBase();
    virtual ~FindPointBase();
    FindPointBase(const FindPointBase&) = delete;
    FindPointBase& operator=(const FindPointBase&) = delete;

protected:
    // The search's own deep copy of the image, so the caller's pixels stay.
    static std::unique_ptr<cv::Mat> copyOf(ImgOpenCV* image);
    // A success: the chosen contour replaces the held ones.
    FindPointData* found(const std::vector<cv::Point>& contour, cv::Point point);
    // Nothing found: the point (-1, -1); the contour stays from the last success.
    FindPointData* notFound();

    OwnedResult<FindPointData> pointData;
};
