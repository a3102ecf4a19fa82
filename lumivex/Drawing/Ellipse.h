#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Drawing/iDrawModel.h"
#include "lumivex/LumivexExport.h"

#include <opencv2/core/types.hpp>

namespace Morvane
{
namespace CV
{
// An ellipse inscribed in a rotated box. Nothing is checked: what lies
// outside the image is clipped.
class LUMIVEX_EXPORT Ellipse : public iDrawModel
{
    INSTANCE_COUNTED

public:
    Ellipse(cv::RotatedRect box, cv::Scalar_<double> colour, int thickness);
    ~Ellipse() override;

    // The reporter hears only of arguments OpenCV refuses.
    void draw(Unit* reporter, ImgOpenCV* input) override;

private:
    cv::RotatedRect box;
    cv::Scalar_<double> colour;
    int thickness;
};
}
}
