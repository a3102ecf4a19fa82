#pragma once

#include <opencv2/core/mat.hpp>

#include <QString>

class Result;

// What a step stored in a Result, read for checks.
namespace StoredImage
{
// The pixels of the image under `key`, which must hold an ImgOpenCV.
const cv::Mat& pixels(Result& result, const QString& key);
}
