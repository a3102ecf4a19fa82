#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Edges/EdgeDetector.h"
#include "lumivex/LumivexExport.h"

// Edges from the second derivative: the absolute Laplacian as 8 bits, with
// the depth, aperture, scale, offset and border mode a host chooses. It
// keeps its output's buffer from call to call, so a header onto the output
// sees each new result. The threshold is only stored for the interface.
class LUMIVEX_EXPORT Laplace : public EdgeDetector
{
    INSTANCE_COUNTED

public:
    Laplace(int ddepth, int ksize, double scale, double delta, int borderType);
    ~Laplace() override;

protected:
    cv::Mat detect(cv::Mat& work) override;
    QString describeOperation() const override;
    void store(ImgOpenCV& output, const cv::Mat& edges) override;

private:
    int ddepth;
    int ksize;
    double scale;
    double delta;
    int borderType;
};
