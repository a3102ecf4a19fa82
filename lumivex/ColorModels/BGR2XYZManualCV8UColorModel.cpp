#include "lumivex/ColorModels/BGR2XYZManualCV8UColorModel.h"

#include "lumivex/Data/ImgOpenCV.h"

#include <opencv2/core.hpp>

ImgOpenCV* BGR2XYZManualCV8UColorModel::calculate(ImgOpenCV* input)
{
    ImgOpenCV* shares = BGR2XYZManualColorModel::calculate(input);
    // A refused input left the output as the last call made it, already
    // stretched.
    if (getStatus() != UnitStatusOk) {
        return shares;
    }
    cv::Mat& values = *shares->getData();
    cv::normalize(values, values, 0.0, 255.0, cv::NORM_MINMAX, -1);
    cv::Mat bytes;
    values.convertTo(bytes, CV_8UC3, 1.0, 0.0);
    shares->setImg(bytes);
    return shares;
}
