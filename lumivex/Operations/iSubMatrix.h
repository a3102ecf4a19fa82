#pragma once

#include "lumivex/Interfaces/iBinaryOperationG.h"
#include "lumivex/Interfaces/iTernaryOperationG.h"
#include "lumivex/LumivexExport.h"

#include <opencv2/core/types.hpp>

class ImgOpenCV;

// Cutting a region out of an image, by corners or by rectangle.
class LUMIVEX_EXPORT iSubMatrix : public iBinaryOperationG<ImgOpenCV, cv::Rect_<int>, ImgOpenCV>,
                                  public iTernaryOperationG<ImgOpenCV, cv::Point_<int>, cv::Point_<int>, ImgOpenCV>
{
public:
    ~iSubMatrix() override = default;
    // Both calculate forms stay callable through this interface.
    using iBinaryOperationG<ImgOpenCV, cv::Rect_<int>, ImgOpenCV>::calculate;
    using iTernaryOperationG<ImgOpenCV, cv::Point_<int>, cv::Point_<int>, ImgOpenCV>::calculate;

    virtual ImgOpenCV* getSubMatrix(ImgOpenCV* image, cv::Point_<int>* topLeft, cv::Point_<int>* bottomRight) = 0;
    virtual ImgOpenCV* getSubMatrix(ImgOpenCV* image, cv::Rect_<int>* rect) = 0;
};
