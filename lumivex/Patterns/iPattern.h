#pragma once

#include "lumivex/LumivexExport.h"

#include <opencv2/core/mat.hpp>

class PatternDataStorage;

// A pattern statistic: learns entries from a reference image into a storage
// and measures later images against them. The image comes as a header that
// shares the caller's pixels, which are not changed. A failure is false with
// the statistic's own status set; an implementation must also be a Unit, so
// that its status and message can be forwarded.
class LUMIVEX_EXPORT iPattern
{
public:
    virtual ~iPattern() = default;
    virtual bool setPattern(cv::Mat image, PatternDataStorage* storage) = 0;
    virtual bool getSimilarity(cv::Mat image, PatternDataStorage* storage) = 0;
};
