#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/UnitFrame.h"
#include "lumivex/Interfaces/iUnaryOperation.h"
#include "lumivex/LumivexExport.h"

#include <opencv2/core/types.hpp>

class ImgOpenCV;

// Scales the image it is given in place, to a size or by factors fixed at
// construction. The constructor checks the settings once: a unit that
// refused them never scales, also after reset().
class LUMIVEX_EXPORT Resize : public UnitFrame<iUnaryOperation>
{
    INSTANCE_COUNTED

public:
    // OpenCV's interpolation codes, handed on unchanged. Any int is a value
    // of the type, so a host may pass a code outside the list, which is refused.
    enum InterpolationType : int
    {
        Nearest = 0,
        Bilinear = 1,
        Bicubic = 2,
        Area = 3,
        Lanczos = 4
    };

    Resize(int newSizeX, int newSizeY, Resize::InterpolationType interpolationType);
    Resize(cv::Size size, Resize::InterpolationType interpolationType);
    Resize(double scaleX, double scaleY, Resize::InterpolationType interpolationType);
    ~Resize() override;

    void calculate(ImgOpenCV* image) override;

private:
    // Refuses an interpolation code outside the enumeration; the constructor
    // is named as in its own messages.
    void checkInterpolation(const QString& constructor);
    void refuse(const QString& text);
    // The output size of a scaling by the factors, as OpenCV rounds it.
    cv::Size scaledSize(const cv::Size& input) const;

    double scaleX;
    double scaleY;
    int newSizeX;
    int newSizeY;
    Resize::InterpolationType interpolationType;
    bool valid;
};
