/*
 * Checks an image, crops it to even size and swaps its quadrants. The swap builds a separate
 * matrix, which then replaces the image's pixels; a refused image keeps its own.
 */
#include "lumivex/Operations/Recombine.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Operations/QuadrantSwap.h"
#include "lumivex/Validators/ImageValidator.h"

Recombine::Recombine() : UnitFrame(UNIT_CONSTRUCT_STRING) {}

Recombine::~Recombine() = default;

void Recombine::calculate(ImgOpenCV* img)
{
    if (!ImageValidator(img, this, "img").notNull().isValid()) {
        return;
    }
    // A single row or col would be cropped to nothing.
    const QString narrow = QuadrantSwap::singleLineText(*img->getDataConst(), "img");
    if (!narrow.isEmpty()) {
        setStatusMessage(UnitStatusError, narrow);
        return;
    }
    cv::Mat swapped;
    QuadrantSwap::recomb(QuadrantSwap::evenTopLeft(*img->getDataConst()), swapped);
    img->setImg(swapped);
}
