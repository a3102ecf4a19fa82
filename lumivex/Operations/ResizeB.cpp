/*
 * Resizes img1 to the rows and columns of img2. calculate checks both images and the interpolation
 * code before it calls the shared Rescaling::resize, and stores the outcome in the unit's own
 * result.
 */
#include "lumivex/Operations/ResizeB.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Operations/Rescaling.h"
#include "lumivex/Validators/ImageValidator.h"

// The code is not checked here but on each call, so a bad one shows up only in calculate.
ResizeB::ResizeB(ResizeB::InterpolationType interpolationType)
    : UnitFrame(UNIT_CONSTRUCT_STRING), interpolationType(interpolationType)
{
}

ResizeB::~ResizeB() = default;

ImgOpenCV* ResizeB::calculate(ImgOpenCV* img1, ImgOpenCV* img2)
{
    if (!ImageValidator(img1, this, "img1").notNull().isValid() ||
        !ImageValidator(img2, this, "img2").notNull().isValid()) {
        return nullptr;
    }
    // OpenCV throws on a code it does not know.
    if (!Rescaling::knownInterpolation(interpolationType)) {
        setStatusMessage(UnitStatusError, "Error from ResizeB::calculate(ImgOpenCV* img1, ImgOpenCV* img2): " +
                                              Rescaling::unknownInterpolation(interpolationType));
        return nullptr;
    }
    cv::Mat resized;
    if (!Rescaling::resize(*this, "img1", *img1->getDataConst(), resized, img2->getDataConst()->size(), 0, 0,
                           interpolationType)) {
        return nullptr;
    }
    // Set only after success, so a failed call returns null and leaves the earlier result's pixels
    // alone.
    result->setImg(resized);
    return result.get();
}
