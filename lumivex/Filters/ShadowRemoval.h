#pragma once

#include "lumivex/Base/UnitFrame.h"
#include "lumivex/Interfaces/iUnaryOperation.h"
#include "lumivex/LumivexExport.h"

#include <QString>

#include <opencv2/core/mat.hpp>

// The frame of the shadow normalisations of 8-bit colour matrices: every
// pixel's blue, green and red are replaced by values computed from them
// alone, in place. They work whatever their status; a missing matrix or one
// that is not 8-bit three-channel is left as it was, with status 1.
// calculate(ImgOpenCV*) is left to the host's own derived class.
class LUMIVEX_EXPORT ShadowRemoval : public UnitFrame<iUnaryOperation>
{
public:
    ~ShadowRemoval() override;

    using iUnaryOperation::calculate;
    virtual void calculate(cv::Mat* image);

protected:
    explicit ShadowRemoval(QString unitName);

    // The new blue, green and red of a pixel, each 0 to 255.
    virtual cv::Vec3b normalise(int blue, int green, int red) const = 0;

private:
    bool imagePasses(cv::Mat* image);
};
