#pragma once

#include "lumivex/Base/OwnedResult.h"
#include "lumivex/Base/UnitFrame.h"
#include "lumivex/Interfaces/iTernaryOperation.h"
#include "lumivex/LumivexExport.h"

#include <opencv2/core/mat.hpp>

class ImgOpenCV;

// Turns a centred magnitude and phase pair back into an 8-bit one-channel
// image of at most the reference's size, stretched to 0 .. 255.
class LUMIVEX_EXPORT InvFFT : public UnitFrame<iTernaryOperation>
{
    INSTANCE_COUNTED

public:
    InvFFT();
    ~InvFFT() override;

    // On success `output` receives the unit's own result; on failure it is
    // not written.
    void compute(ImgOpenCV* fftInput, ImgOpenCV* magnitude, ImgOpenCV* phase, ImgOpenCV** output);
    ImgOpenCV* calculate(ImgOpenCV* fftInput, ImgOpenCV* magnitude, ImgOpenCV* phase) override;
    void recomb(cv::Mat& src, cv::Mat& dst);

private:
    bool inputsValid(ImgOpenCV* fftInput, ImgOpenCV* magnitude, ImgOpenCV* phase);

    OwnedResult<ImgOpenCV> result;
};
