#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/UnitFrame.h"
#include "lumivex/Interfaces/iUnaryOperation.h"
#include "lumivex/LumivexExport.h"

#include <QString>

#include <opencv2/core/mat.hpp>

// Thins the objects of a binary 8-bit one-channel image in place to
// one-pixel-wide skeletons of 255 (pixels of 128 and more are objects), by
// two parallel sub-passes repeated until a cycle changes nothing. The outer
// frame of pixels is never deleted. It thins whatever its status, as it
// checks its image itself.
class LUMIVEX_EXPORT Thin : public UnitFrame<iUnaryOperation>
{
    INSTANCE_COUNTED

public:
    Thin();
    ~Thin() override;

    void calculate(ImgOpenCV* input) override;

private:
    bool inputPasses(ImgOpenCV* input);
    void fail(const QString& detail);
    static void thin(cv::Mat& image);
    static void subPass(cv::Mat& image, int pass);
};
