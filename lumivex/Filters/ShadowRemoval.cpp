#include "lumivex/Filters/ShadowRemoval.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Validators/ImageValidator.h"

namespace
{
const QString imageName = "image";
}

ShadowRemoval::ShadowRemoval(QString unitName) : UnitFrame(unitName) {}

ShadowRemoval::~ShadowRemoval() = default;

bool ShadowRemoval::imagePasses(cv::Mat* image)
{
    if (image == nullptr) {
        ImageValidator(nullptr, this, imageName).notNull();
        return false;
    }
    if (image->type() != CV_8UC3) {
        // A view onto the caller's pixels, for the checks' own words; they
        // are reported only while the status is clear.
        ImgOpenCV view;
        *view.getData() = *image;
        ImageValidator(&view, this, imageName).hasType(CV_8UC3);
        return false;
    }
    return true;
}

void ShadowRemoval::calculate(cv::Mat* image)
{
    if (!imagePasses(image) || image->empty()) {
        return;
    }
    cv::Mat copy = image->clone();
    for (int row = 0; row < copy.rows; ++row) {
        cv::Vec3b* pixel = copy.ptr<cv::Vec3b>(row);
        for (int col = 0; col < copy.cols; ++col) {
            pixel[col] = normalise(pixel[col][0], pixel[col][1], pixel[col][2]);
        }
    }
    // Same size and type: the caller's buffer is reused.
    copy.copyTo(*image);
}
