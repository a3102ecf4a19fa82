/*
 * Turns the points found in a measured area into the image's result record. Each point goes
 * through one helper that shifts it and attaches a confidence, while the path is looked up from
 * the input by image number.
 */
#include "carvanta/CoreModels/CreateImageOutput.h"

#include "carvanta/CarvantaLogSites.h"
#include "carvanta/CoreModels/AnalysedImage.h"
#include "carvanta/CoreModels/ImageOutput.h"
#include "carvanta/CoreModels/RecognitionInput.h"
#include "lumivex/Base/SourceLog.h"

namespace
{
const int confidenceFound = 100;
const int confidenceMissing = 0;

RecognizedPoint inFullImage(cv::Point found, cv::Point offset)
{
    // The check comes before the shift, as adding the offset would hide the marker: with offset
    // (40, 60), a missing (-1, -1) would become (39, 59) and pass as found.
    if (found.x == -1 || found.y == -1) {
        return {static_cast<double>(found.x), static_cast<double>(found.y), confidenceMissing};
    }
    return {static_cast<double>(found.x + offset.x), static_cast<double>(found.y + offset.y), confidenceFound};
}
}

CreateImageOutput::CreateImageOutput() = default;

CreateImageOutput::~CreateImageOutput() = default;

ImageOutput* CreateImageOutput::fillOutput(RecognitionInput* input, int imgNum, cv::Point offset, cv::Point skin,
                                           cv::Point fat, cv::Point meat)
{
    if (!AnalysedImage::isKnownNumber(imgNum)) {
        SourceLog::write(LogLevel::Warning, CarvantaLogSites::imageNumberMismatch, TypeName::ofObject(*this),
                         "CreateImageOutput::fillOutput(RecognitionInput *inputData, int imgNum, cv::Point skin, "
                         "cv::Point fat, cv::Point meat): imgNum mismatch.");
    }
    result->setPath(AnalysedImage::pathIn(input, AnalysedImage::fromNumber(imgNum)));
    result->setPoint1(inFullImage(skin, offset));
    result->setPoint2(inFullImage(fat, offset));
    result->setPoint3(inFullImage(meat, offset));
    // The next call overwrites this same object, so a caller comparing two images must copy the
    // first result.
    return result.get();
}
