/*
 * Checks its parameters and a one-channel input, then hands the image's own matrix back to the
 * frame, where store() recognises it by its data pointer and returns before any write.
 */
#include "lumivex/Filters/LossyEqualizeHist.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Validators/ImageValidator.h"

LossyEqualizeHist::LossyEqualizeHist(double lowLoseThrash, double highLoseThrash, double thirdValue,
                                     cv::Range imageRange)
    : InPlaceFilter(DefaultUnitName(), "inputImage"), thirdValue(thirdValue), lowLoseThrash(lowLoseThrash),
      highLoseThrash(highLoseThrash), imageRange(imageRange)
{
    // The bound itself is refused: 0.5 + 0.5 fails, 0.25 + 0.5 passes. Nothing in this class calls
    // acceptParameter(), so a refusal lasts.
    if (lowLoseThrash + highLoseThrash >= 1) {
        rejectParameter("lowLoseThrash + highLoseThrash have to be lower than 1");
    }
}

LossyEqualizeHist::~LossyEqualizeHist() = default;

cv::Range LossyEqualizeHist::getImageRange(cv::Mat)
{
    return cv::Range(0, 1);
}

void LossyEqualizeHist::checkInput(ImageValidator& validator)
{
    validator.oneChannel();
}

InPlaceFilter::WriteBack LossyEqualizeHist::writeBack() const
{
    return WriteBack::OwnBuffer;
}

cv::Mat LossyEqualizeHist::filter(ImgOpenCV* input)
{
    // The image's own pixels, which the own-buffer write-back leaves as they are.
    return *input->getDataConst();
}
