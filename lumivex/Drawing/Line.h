#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Drawing/iDrawModel.h"
#include "lumivex/LumivexExport.h"

#include <opencv2/core/types.hpp>

// A straight line between two pixels, both of which must lie inside the
// image: a point outside is reported, and nothing is drawn.
class LUMIVEX_EXPORT Line : public iDrawModel
{
    INSTANCE_COUNTED

public:
    Line(cv::Point_<int> first, cv::Point_<int> second, cv::Scalar_<double> colour, int thickness);
    ~Line() override;

    // Checks first x, second x, first y, second y; the first one outside
    // [0, size) is the one reported.
    void draw(Unit* reporter, ImgOpenCV* input) override;

private:
    bool pointsInside(Unit& reporter, const cv::Mat& image) const;

    cv::Point_<int> first;
    cv::Point_<int> second;
    cv::Scalar_<double> colour;
    int thickness;
};
