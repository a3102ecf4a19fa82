/*
 * Turns an image into the magnitude and phase of its spectrum: pad, transform, crop to even size,
 * swap quadrants, convert to polar form. Both outputs are images the unit keeps, so the next
 * successful call overwrites what earlier callers were given.
 */
#include "lumivex/Operations/FFT.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Operations/QuadrantSwap.h"
#include "lumivex/Validators/ImageValidator.h"

#include <opencv2/core.hpp>

FFT::FFT() : UnitFrame(UNIT_CONSTRUCT_STRING) {}

FFT::~FFT() = default;

void FFT::compute(ImgOpenCV* input, ImgOpenCV** magnitude, ImgOpenCV** phase)
{
    if (!ImageValidator(input, this, "FFT input").notNull().oneChannel().isValid()) {
        return;
    }
    const cv::Mat source = input->getDataConst()->clone();
    // A single row or col leaves nothing after the crop to even size.
    const QString narrow = QuadrantSwap::singleLineText(source, "FFT input");
    if (!narrow.isEmpty()) {
        setStatusMessage(UnitStatusError, narrow);
        return;
    }

    // The transform is fast for sizes whose only prime factors are 2, 3 and 5, so 97 rows become
    // 100, with the zeros added below and to the right.
    const int m = cv::getOptimalDFTSize(source.rows);
    const int n = cv::getOptimalDFTSize(source.cols);
    cv::Mat padded;
    cv::copyMakeBorder(source, padded, 0, m - source.rows, 0, n - source.cols, cv::BORDER_CONSTANT, cv::Scalar::all(0));

    cv::Mat planes[2];
    padded.convertTo(planes[0], CV_64F, 1, 0);
    planes[1] = cv::Mat::zeros(padded.size(), CV_64F);
    cv::Mat complex;
    cv::merge(planes, 2, complex);
    // DFT_SCALE divides by the number of elements, so the zero-frequency value is the mean of the
    // padded image.
    cv::dft(complex, complex, cv::DFT_SCALE, 0);
    cv::split(complex, planes);

    // An optimal size can still be odd, such as 15, while the quadrant swap needs equal halves.
    cv::Mat real = QuadrantSwap::evenTopLeft(planes[0]);
    cv::Mat imaginary = QuadrantSwap::evenTopLeft(planes[1]);
    recomb(real, real);
    recomb(imaginary, imaginary);

    cv::Mat mag;
    cv::Mat angle;
    // The final false gives the angle in radians, from 0 to 2 pi.
    cv::cartToPolar(real, imaginary, mag, angle, false);
    magnitudeImage->setImg(mag);
    phaseImage->setImg(angle);
    *magnitude = magnitudeImage.get();
    *phase = phaseImage.get();
}

void FFT::calculate(ImgOpenCV* input, ImgOpenCV** magnitude, ImgOpenCV** phase)
{
    compute(input, magnitude, phase);
}

void FFT::recomb(cv::Mat& src, cv::Mat& dst)
{
    QuadrantSwap::recomb(src, dst);
}
