/*
 * Scales an image in place to a fixed size or by fixed factors. Each constructor checks its
 * settings and records a refusal in both the status and the valid flag. calculate stops on that
 * flag, checks the image and the size that factors would give, and then calls the shared
 * Rescaling::resize.
 */
#include "lumivex/Operations/Resize.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Operations/Rescaling.h"
#include "lumivex/Validators/ImageValidator.h"

#include <opencv2/core.hpp>

namespace
{
// Signatures quoted in the messages, so a refusal names the constructor that was used.
const char* const sizeConstructor =
    "Resize::Resize(int newSizeX, int newSizeY, enum InterpolationType interpolationType)";
const char* const sizeObjectConstructor = "Resize::Resize(cv::Size size, enum InterpolationType interpolationType)";
const char* const factorConstructor =
    "Resize::Resize(double scaleX, double scaleY, enum InterpolationType interpolationType)";
}

// The factors stay 0 because cv::resize ignores them when it is given a size.
Resize::Resize(int newSizeX, int newSizeY, Resize::InterpolationType interpolationType)
    : UnitFrame(UNIT_CONSTRUCT_STRING), scaleX(0.0), scaleY(0.0), newSizeX(newSizeX), newSizeY(newSizeY),
      interpolationType(interpolationType), valid(true)
{
    if (newSizeX <= 0 || newSizeY <= 0) {
        refuse(QString("Error from ") + sizeConstructor + ": Wrong image size newSizeX | newSizeY <=0 ");
    }
    checkInterpolation(sizeConstructor);
}

Resize::Resize(cv::Size size, Resize::InterpolationType interpolationType)
    : UnitFrame(UNIT_CONSTRUCT_STRING), scaleX(0.0), scaleY(0.0), newSizeX(size.width), newSizeY(size.height),
      interpolationType(interpolationType), valid(true)
{
    if (size.height <= 0 || size.width <= 0) {
        refuse(QString("Error from ") + sizeObjectConstructor + ": Wrong image size size.height | size.width <=0 ");
    }
    checkInterpolation(sizeObjectConstructor);
}

// The size stays 0 x 0, which later marks this unit as one that scales by factors.
Resize::Resize(double scaleX, double scaleY, Resize::InterpolationType interpolationType)
    : UnitFrame(UNIT_CONSTRUCT_STRING), scaleX(scaleX), scaleY(scaleY), newSizeX(0), newSizeY(0),
      interpolationType(interpolationType), valid(true)
{
    if (scaleX <= 0 || scaleY <= 0) {
        refuse(QString("Error from ") + factorConstructor + ": Wrong image scale scaleX | scaleY <=0 ");
    }
    checkInterpolation(factorConstructor);
}

Resize::~Resize() = default;

void Resize::refuse(const QString& text)
{
    setStatusMessage(UnitStatusError, text);
    valid = false;
}

// Checked after the size, so a unit refused for its size keeps that message.
void Resize::checkInterpolation(const QString& constructor)
{
    // The valid flag is tested first so that a second refusal cannot replace the first message.
    if (valid && !Rescaling::knownInterpolation(interpolationType)) {
        refuse("Error from " + constructor + ": " + Rescaling::unknownInterpolation(interpolationType));
    }
}

cv::Size Resize::scaledSize(const cv::Size& input) const
{
    // The cast rounds halves to even: 5 columns at 0.5 give 2.5 and so 2, while 1 column gives 0.5
    // and so 0, which calculate refuses.
    return cv::Size(cv::saturate_cast<int>(input.width * scaleX), cv::saturate_cast<int>(input.height * scaleY));
}

void Resize::calculate(ImgOpenCV* image)
{
    // The flag comes first, so a refused unit returns without looking at the image.
    if (!valid || !ImageValidator(image, this, "img").notNull().isValid()) {
        return;
    }
    const cv::Mat& pixels = *image->getDataConst();
    const cv::Size target(newSizeX, newSizeY);
    // Factors too small for the image leave no column or row, which OpenCV refuses by throwing.
    if (target.empty()) {
        const cv::Size scaled = scaledSize(pixels.size());
        if (scaled.width <= 0 || scaled.height <= 0) {
            setStatusMessage(UnitStatusError, "Error from Resize::calculate(ImgOpenCV* image): Scaled image size " +
                                                  QString::number(scaled.width) + " x " +
                                                  QString::number(scaled.height) + " has no pixels");
            return;
        }
    }
    cv::Mat resized;
    if (Rescaling::resize(*this, "img", pixels, resized, target, scaleX, scaleY, interpolationType)) {
        // Reached only on success; after a failure the image keeps its old pixels.
        image->setImg(resized);
    }
}
