#pragma once

#include "lumivex/Base/OwnedResult.h"
#include "lumivex/Base/UnitFrame.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Operations/iSubMatrix.h"

#include <QString>

class ImgOpenCV;

// Cuts a region out of an image into an image of its own. The bottom-right
// corner lies just outside the region.
class LUMIVEX_EXPORT SubMatrix : public UnitFrame<iSubMatrix>
{
    INSTANCE_COUNTED

public:
    SubMatrix();
    ~SubMatrix() override;

    ImgOpenCV* getSubMatrix(ImgOpenCV* image, cv::Point_<int>* topLeft, cv::Point_<int>* bottomRight) override;
    ImgOpenCV* getSubMatrix(ImgOpenCV* image, cv::Rect_<int>* rect) override;
    ImgOpenCV* calculate(ImgOpenCV* image, cv::Point_<int>* topLeft, cv::Point_<int>* bottomRight) override;
    ImgOpenCV* calculate(ImgOpenCV* image, cv::Rect_<int>* rect) override;

private:
    bool cornersValid(const cv::Mat& image, const cv::Point_<int>* topLeft, const cv::Point_<int>* bottomRight);
    bool coordinateInRange(int value, int highest, int size, const QString& axis);

    OwnedResult<ImgOpenCV> result;
};
