/*
 * Converts into a new matrix with scale 1 and offset 0, so only the depth's limits alter values:
 * 300.6 becomes 255 in 8 bits.
 */
#include "lumivex/Filters/ConvertTo.h"

#include "lumivex/Data/ImgOpenCV.h"

ConvertTo::ConvertTo(int targetType) : InPlaceFilter(UNIT_CONSTRUCT_STRING), targetType(targetType) {}

ConvertTo::~ConvertTo() = default;

QString ConvertTo::describeOperation() const
{
    return "type conversion";
}

cv::Mat ConvertTo::filter(ImgOpenCV* input)
{
    cv::Mat dst;
    input->getDataConst()->convertTo(dst, targetType, 1.0, 0.0);
    return dst;
}
