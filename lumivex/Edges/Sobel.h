#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Edges/EdgeDetector.h"
#include "lumivex/LumivexExport.h"

// Edges from the first derivative along x, y or both (the mean of the two
// absolute gradients), optionally turned into 0 and 255 at the threshold,
// or by Otsu's method while the threshold is -1. With neither axis there
// are no edges: the output is an empty image, with or without a mask.
class LUMIVEX_EXPORT Sobel : public EdgeDetector
{
    INSTANCE_COUNTED

public:
    Sobel(bool useX, bool useY, bool binarize, int dx, int dy, int ksize);
    ~Sobel() override;

protected:
    cv::Mat detect(cv::Mat& work) override;
    QString describeOperation() const override;

private:
    cv::Mat absoluteGradient(const cv::Mat& work, int orderX, int orderY) const;
    void binarizeInPlace(cv::Mat& gradient) const;

    bool useX;
    bool useY;
    bool binarize;
    int dx;
    int dy;
    int ksize;
};
