/*
 * Peels the objects of a binary image layer by layer until only thin lines remain. calculate()
 * refuses unsuitable input through fail(), thins a copy and writes it back, so a refused image
 * keeps its pixels. thin() maps pixels to 0 and 1 because subPass() counts and multiplies them,
 * then scales back to 255.
 */
#include "lumivex/Filters/Thin.h"

#include "lumivex/Data/ImgOpenCV.h"

#include <opencv2/core.hpp>

#include <memory>

Thin::Thin() : UnitFrame(UNIT_CONSTRUCT_STRING) {}

Thin::~Thin() = default;

void Thin::fail(const QString& detail)
{
    setStatusMessage(UnitStatusError, "Error from Thin::calculate(ImgOpenCV* input): " + detail);
}

bool Thin::inputPasses(ImgOpenCV* input)
{
    if (input == nullptr) {
        fail("Input image is NULL");
        return false;
    }
    const cv::Mat& image = *input->getDataConst();
    if (image.cols == 0 || image.rows == 0) {
        fail("Wrong image size");
        return false;
    }
    // The neighbour reads take one byte per pixel.
    if (image.type() != CV_8UC1) {
        fail("Wrong image type");
        return false;
    }
    return true;
}

void Thin::calculate(ImgOpenCV* input)
{
    if (!inputPasses(input)) {
        return;
    }
    const std::unique_ptr<cv::Mat> work(input->getCopy());
    thin(*work);
    input->setImg(*work);
}

void Thin::thin(cv::Mat& image)
{
    // OpenCV rounds the scaled value: 127 / 255 = 0.498 becomes 0, 128 / 255 = 0.502 becomes 1.
    image.convertTo(image, -1, 1.0 / 255.0, 0.0);
    // Starting from zeros ends the loop after one cycle if no object pixel is left.
    cv::Mat previous = cv::Mat::zeros(image.size(), CV_8UC1);
    cv::Mat difference;
    do {
        subPass(image, 0);
        subPass(image, 1);
        cv::absdiff(image, previous, difference);
        image.copyTo(previous);
    } while (cv::countNonZero(difference) > 0);
    image.convertTo(image, -1, 255.0, 0.0);
}

// Marks every inner pixel whose neighbourhood allows deleting it, then
// deletes them all at once, so every decision sees the image as it was
// before the sub-pass.
void Thin::subPass(cv::Mat& image, int pass)
{
    cv::Mat marker = cv::Mat::zeros(image.size(), CV_8UC1);
    for (int i = 1; image.rows > 2 && i < image.rows - 1; ++i) {
        const uchar* above = image.ptr<uchar>(i - 1);
        const uchar* row = image.ptr<uchar>(i);
        const uchar* below = image.ptr<uchar>(i + 1);
        uchar* mark = marker.ptr<uchar>(i);
        for (int j = 1; j < image.cols - 1; ++j) {
            const int p2 = above[j], p3 = above[j + 1], p4 = row[j + 1], p5 = below[j + 1];
            const int p6 = below[j], p7 = below[j - 1], p8 = row[j - 1], p9 = above[j - 1];
            // Counts 0-to-1 steps clockwise around the pixel. With only p2 and p6 set, a is 2 and
            // the pixel stays, since deleting it would cut a line.
            const int a = (p2 == 0 && p3 == 1) + (p3 == 0 && p4 == 1) + (p4 == 0 && p5 == 1) + (p5 == 0 && p6 == 1) +
                          (p6 == 0 && p7 == 1) + (p7 == 0 && p8 == 1) + (p8 == 0 && p9 == 1) + (p9 == 0 && p2 == 1);
            const int b = p2 + p3 + p4 + p5 + p6 + p7 + p8 + p9;
            // Pass 0 needs p4 or p6 empty, or both p2 and p8; pass 1 swaps the two pairs, so
            // opposite borders shrink in turn.
            const int m1 = pass == 0 ? p2 * p4 * p6 : p2 * p4 * p8;
            const int m2 = pass == 0 ? p4 * p6 * p8 : p2 * p6 * p8;
            if (a == 1 && b >= 2 && b <= 6 && m1 == 0 && m2 == 0) {
                mark[j] = 1;
            }
        }
    }
    // ~marker is 254 at marked pixels, clearing their only possible bit, and 255 elsewhere.
    cv::bitwise_and(image, ~marker, image);
}
