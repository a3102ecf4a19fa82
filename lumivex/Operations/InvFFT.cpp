/*
 * Rebuilds an image from polar Fourier planes. After inputsValid, compute turns magnitude and
 * phase into real and imaginary planes, moves the zero frequency back to the corner and runs the
 * inverse transform. The real part is cropped to the reference's size and stretched to bytes. The
 * pixels of fftInput are not used, only its size.
 */
#include "lumivex/Operations/InvFFT.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Operations/QuadrantSwap.h"
#include "lumivex/Validators/ImageValidator.h"

#include <opencv2/core.hpp>

#include <algorithm>

InvFFT::InvFFT() : UnitFrame(UNIT_CONSTRUCT_STRING) {}

InvFFT::~InvFFT() = default;

bool InvFFT::inputsValid(ImgOpenCV* fftInput, ImgOpenCV* magnitude, ImgOpenCV* phase)
{
    // The order matters: phase is compared with magnitude only once magnitude has passed its own
    // checks.
    if (!ImageValidator(fftInput, this, "FFTInput").notNull().oneChannel().isValid() ||
        !ImageValidator(magnitude, this, "magnitude").notNull().oneChannel().isValid() ||
        !ImageValidator(phase, this, "phase").notNull().oneChannel().sameRowsCols(magnitude, "magnitude").isValid()) {
        return false;
    }
    // The polar conversion takes one float depth for both planes.
    const int depth = magnitude->getDataConst()->depth();
    if (depth != CV_32F && depth != CV_64F) {
        // The refusal stays in the unit's status, so the isValid below fails too.
        ImageValidator(magnitude, this, "magnitude").hasType(CV_64FC1);
    }
    if (!ImageValidator(phase, this, "phase").sameType(magnitude, "magnitude").isValid()) {
        return false;
    }
    const QString narrow = QuadrantSwap::singleLineText(*magnitude->getDataConst(), "magnitude");
    if (!narrow.isEmpty()) {
        setStatusMessage(UnitStatusError, narrow);
        return false;
    }
    return true;
}

void InvFFT::compute(ImgOpenCV* fftInput, ImgOpenCV* magnitude, ImgOpenCV* phase, ImgOpenCV** output)
{
    if (!inputsValid(fftInput, magnitude, phase)) {
        return;
    }
    const cv::Size reference = fftInput->getDataConst()->size();
    cv::Mat planes[2];
    // The last argument, false, means the phase is in radians.
    cv::polarToCart(magnitude->getDataConst()->clone(), phase->getDataConst()->clone(), planes[0], planes[1], false);
    // An odd pair is cropped to even size, as the forward transform does,
    // so the swap moves every element.
    for (cv::Mat& plane : planes) {
        // A 5 x 7 plane becomes 4 x 6.
        plane = QuadrantSwap::evenTopLeft(plane);
        recomb(plane, plane);
    }

    cv::Mat complex;
    cv::merge(planes, 2, complex);
    // No scaling is asked for, so values come out rows * cols times too large; the stretch below
    // removes that factor.
    cv::dft(complex, complex, cv::DFT_INVERSE, 0);
    cv::split(complex, planes);

    // The minimum keeps the rectangle inside the plane when the reference is larger.
    cv::Mat real = planes[0](cv::Rect(0, 0, std::min(planes[0].cols, reference.width),
                                      std::min(planes[0].rows, reference.height)));
    // Stretching after the crop keeps values outside it from affecting the minimum and maximum.
    cv::normalize(real, real, 0, 255, cv::NORM_MINMAX, -1, cv::noArray());
    cv::Mat bytes;
    real.convertTo(bytes, CV_8U, 1, 0);
    result->setImg(bytes);
    *output = result.get();
}

ImgOpenCV* InvFFT::calculate(ImgOpenCV* fftInput, ImgOpenCV* magnitude, ImgOpenCV* phase)
{
    ImgOpenCV* output = nullptr;
    compute(fftInput, magnitude, phase, &output);
    return output;
}

void InvFFT::recomb(cv::Mat& src, cv::Mat& dst)
{
    QuadrantSwap::recomb(src, dst);
}
