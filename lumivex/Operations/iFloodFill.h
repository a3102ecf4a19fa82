#pragma once

#include "lumivex/Interfaces/iBinaryOperationG.h"
#include "lumivex/LumivexExport.h"

#include <opencv2/core/types.hpp>

class ImgOpenCV;

// Painting the region around a seed point of an image.
class LUMIVEX_EXPORT iFloodFill : public iBinaryOperationG<ImgOpenCV, cv::Point_<int>, ImgOpenCV>
{
public:
    ~iFloodFill() override = default;
    virtual ImgOpenCV* fillArea(ImgOpenCV* image, cv::Point_<int>* seed) = 0;
};
