#pragma once

#include "lumivex/Base/UnitFrame.h"
#include "lumivex/Interfaces/iUnaryOperationG.h"
#include "lumivex/LumivexExport.h"

#include <opencv2/core/types.hpp>

class ImgOpenCV;

// The bounding rectangle of the largest region of a binary image.
class LUMIVEX_EXPORT CreateBound : public UnitFrame<iUnaryOperationG<ImgOpenCV, cv::Rect_<int>>>
{
    INSTANCE_COUNTED

public:
    CreateBound();
    ~CreateBound() override;

    // Always the same rectangle, (0, 0, 0, 0) when no region of at least two
    // contour points is found or the image is refused.
    cv::Rect_<int>* calculate(ImgOpenCV* image) override;

private:
    bool refuses(ImgOpenCV* image);

    cv::Rect_<int> rect;
};
