#pragma once

#include "carvanta/CarvantaExport.h"
#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/UnitFrame.h"
#include "lumivex/Interfaces/iUnaryOperation.h"

#include <opencv2/core/mat.hpp>

// Merges edge lines lying side by side in a binary edge image, in place:
// what a 3 x 3 closing adds is kept where it forms a strip more than 10
// pixels wide, filled whole. No edge pixel is ever removed.
class CARVANTA_EXPORT JoinEdge : public UnitFrame<iUnaryOperation>
{
    INSTANCE_COUNTED

public:
    JoinEdge();
    ~JoinEdge() override;

    // A missing or empty image is left as it is, and so is one that the
    // morphology cannot take; both are reported in the validator's words.
    void calculate(ImgOpenCV* image) override;
    // A new matrix: a copy of the image dilated, then eroded, once each.
    cv::Mat binaryClose(cv::Mat image);

private:
    cv::Mat joined(const cv::Mat& edges);

    cv::Mat element;
};
