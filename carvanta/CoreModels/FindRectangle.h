#pragma once

#include "carvanta/CarvantaExport.h"
#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/OwnedResult.h"
#include "lumivex/Base/UnitFrame.h"
#include "lumivex/Interfaces/iUnaryOperationG.h"

#include <opencv2/core/types.hpp>

class ImgOpenCV;

// Fills white the bounding box of the white (255) pixels that a binary
// image has in the scan range, in a copy the unit owns and refills. The
// range pairs the area's width with the rows and its height with the
// columns, each one value longer: rows y to y + width, columns x to
// x + height.
class CARVANTA_EXPORT FindRectangle : public UnitFrame<iUnaryOperationG<ImgOpenCV, ImgOpenCV>>
{
    INSTANCE_COUNTED

public:
    explicit FindRectangle(cv::Rect_<int> area);
    ~FindRectangle() override;

    // With no white pixel in the range the copy is returned as it is. The
    // range is cut to the image.
    ImgOpenCV* calculate(ImgOpenCV* image) override;

private:
    cv::Rect_<int> area;
    OwnedResult<ImgOpenCV> result;
};
