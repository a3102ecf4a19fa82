/*
 * Divides each channel of a pixel by the pixel's channel sum, after validating the input and
 * bringing it to 8 bits. The shares are built in a local image and copied into the inherited
 * output at the end.
 */
#include "lumivex/ColorModels/BGR2XYZManualColorModel.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Validators/ImageValidator.h"

#include <opencv2/core.hpp>

BGR2XYZManualColorModel::BGR2XYZManualColorModel() : ColorModel(UNIT_CONSTRUCT_STRING) {}

BGR2XYZManualColorModel::~BGR2XYZManualColorModel() = default;

ImgOpenCV* BGR2XYZManualColorModel::calculate(ImgOpenCV* input)
{
    ImageValidator validator(input, this, "input");
    validator.notNull().hasChannels(3);
    if (!validator.isValid()) {
        return output.get();
    }
    cv::Mat bgr = *input->getDataConst();
    // Another depth is rounded and clamped to 0..255 in a new buffer, so the caller's pixels stay
    // unchanged.
    if (bgr.type() != CV_8UC3) {
        input->getDataConst()->convertTo(bgr, CV_8UC3, 1.0, 0.0);
    }
    cv::Mat shares(bgr.rows, bgr.cols, CV_64FC3);
    for (int row = 0; row < bgr.rows; ++row) {
        const cv::Vec3b* in = bgr.ptr<cv::Vec3b>(row);
        cv::Vec3d* out = shares.ptr<cv::Vec3d>(row);
        for (int col = 0; col < bgr.cols; ++col) {
            const int blue = in[col][0];
            const int green = in[col][1];
            const int red = in[col][2];
            const int sum = blue + green + red;
            // Blue 50, green 100, red 50 sum to 200 and give (0.25, 0.5, 0.25); the zero test
            // avoids dividing by zero.
            out[col] = sum == 0 ? cv::Vec3d(0, 0, 0)
                                : cv::Vec3d(static_cast<double>(red) / sum, static_cast<double>(green) / sum,
                                            static_cast<double>(blue) / sum);
        }
    }
    output->setImg(shares);
    return output.get();
}
