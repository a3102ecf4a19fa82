#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Drawing/iDrawModel.h"
#include "lumivex/LumivexExport.h"

#include <opencv2/core/types.hpp>

// A circle at a centre given in pixels, or, when relative, as fractions of
// the image's width and height. Nothing is checked: what lies outside the
// image is clipped.
class LUMIVEX_EXPORT Circle : public iDrawModel
{
    INSTANCE_COUNTED

public:
    Circle(cv::Point_<double> centre, int radius, cv::Scalar_<double> colour, int thickness, bool relative);
    ~Circle() override;

    // The reporter hears only of arguments OpenCV refuses.
    void draw(Unit* reporter, ImgOpenCV* input) override;

private:
    cv::Point_<double> centre;
    int radius;
    cv::Scalar_<double> colour;
    int thickness;
    bool relative;
};
