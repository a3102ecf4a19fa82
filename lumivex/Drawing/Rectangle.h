#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Drawing/iDrawModel.h"
#include "lumivex/LumivexExport.h"

#include <opencv2/core/types.hpp>

namespace Morvane
{
namespace CV
{
// A rectangle between two corners, which are clamped into the image (up to
// one past its last pixel) before drawing and stay clamped afterwards.
// Nothing is reported.
class LUMIVEX_EXPORT Rectangle : public iDrawModel
{
    INSTANCE_COUNTED

public:
    Rectangle(cv::Point_<int> first, cv::Point_<int> second, cv::Scalar_<double> colour, int thickness);
    ~Rectangle() override;

    // The reporter hears only of arguments OpenCV refuses.
    void draw(Unit* reporter, ImgOpenCV* input) override;

private:
    void clampCorners(const cv::Mat& image);

    cv::Point_<int> first;
    cv::Point_<int> second;
    cv::Scalar_<double> colour;
    int thickness;
};
}
}
