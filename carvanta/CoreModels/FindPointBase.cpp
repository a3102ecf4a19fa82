/*
 * Gives the point finders a private pixel copy to work on and one shared result record, so a later
 * search changes what an earlier caller still points to.
 */
#include "carvanta/CoreModels/FindPointBase.h"

#include "carvanta/CoreModels/FindPointData.h"
#include "lumivex/Data/ImgOpenCV.h"

FindPointBase::FindPointBase() = default;

FindPointBase::~FindPointBase() = default;

std::unique_ptr<cv::Mat> FindPointBase::copyOf(ImgOpenCV* image)
{
    return std::unique_ptr<cv::Mat>(image->getCopy());
}

FindPointData* FindPointBase::found(const std::vector<cv::Point>& contour, cv::Point point)
{
    pointData->setContour(contour);
    pointData->setPoint(point);
    return pointData.get();
}

FindPointData* FindPointBase::notFound()
{
    pointData->setPoint(cv::Point(-1, -1));
    return pointData.get();
}
