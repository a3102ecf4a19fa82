#pragma once

#include "lumivex/Data/Vector.h"
#include "lumivex/Interfaces/iUnaryOperationG.h"
#include "lumivex/LumivexExport.h"

#include <opencv2/core/types.hpp>

class ImgOpenCV;

// A point detector: the points it finds in an image, in a list it owns and
// refills at each call. calculate and detect give the same list.
class LUMIVEX_EXPORT iPointDetector : public iUnaryOperationG<ImgOpenCV, Vector<cv::Point>>
{
public:
    ~iPointDetector() override = default;
    virtual Vector<cv::Point>* detect(ImgOpenCV* image) = 0;
};
