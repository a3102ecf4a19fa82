#pragma once

#include "lumivex/Base/OwnedResult.h"
#include "lumivex/Base/UnitFrame.h"
#include "lumivex/Interfaces/iOperation1In2Out.h"
#include "lumivex/LumivexExport.h"

#include <opencv2/core/mat.hpp>

class ImgOpenCV;

// The magnitude and phase of the discrete Fourier transform of a
// one-channel image, zero frequency moved to the centre; both 64-bit float.
class LUMIVEX_EXPORT FFT : public UnitFrame<iOperation1In2Out<ImgOpenCV, ImgOpenCV, ImgOpenCV>>
{
    INSTANCE_COUNTED

public:
    FFT();
    ~FFT() override;

    // On success the out-parameters receive the unit's own two images; on
    // failure they are not written.
    void compute(ImgOpenCV* input, ImgOpenCV** magnitude, ImgOpenCV** phase);
    void calculate(ImgOpenCV* input, ImgOpenCV** magnitude, ImgOpenCV** phase) override;
    void recomb(cv::Mat& src, cv::Mat& dst);

private:
    OwnedResult<ImgOpenCV> magnitudeImage;
    OwnedResult<ImgOpenCV> phaseImage;
};
