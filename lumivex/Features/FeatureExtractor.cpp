/*
 * Detects key points with one OpenCV detector made at construction and keeps them in a single
 * owned result. Each calculate form validates its arguments, then tests the detector, and only
 * then calls detect, which itself checks neither pointers nor detector. The stored key points are
 * replaced only when OpenCV succeeded, so a failed call leaves the earlier ones in place.
 */
#include "lumivex/Features/FeatureExtractor.h"

#include "lumivex/Base/OpenCVGuard.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Features/FeatureFactory.h"
#include "lumivex/Validators/ImageValidator.h"

#include <memory>
#include <vector>

namespace
{
const char* const inputName = "FeatureExtractor input";
}

FeatureExtractor::FeatureExtractor(QString algorithm)
    : UnitLastFrame(UNIT_CONSTRUCT_STRING), detector(FeatureFactory::createDetector(algorithm.toStdString()))
{
}

FeatureExtractor::~FeatureExtractor() = default;

bool FeatureExtractor::inputValid(ImgOpenCV* input)
{
    return ImageValidator(input, this, inputName).notNull().oneChannel().isValid();
}

// Several detectors read a mask of another size or depth as it is, beyond
// its pixels or by the wrong element size, so such masks are refused here.
bool FeatureExtractor::maskValid(ImgOpenCV* mask, ImgOpenCV* input)
{
    return ImageValidator(mask, this, "FeatureExtractor mask")
        .notNull()
        .oneChannel()
        .hasType(CV_8UC1)
        .sameRowsCols(input, inputName)
        .isValid();
}

FeaturesOpenCV* FeatureExtractor::detect(ImgOpenCV* input, const cv::Mat& mask)
{
    const std::unique_ptr<cv::Mat> image(input->getCopy());
    std::vector<cv::KeyPoint> keyPoints;
    if (!OpenCVGuard::run(*this, inputName, *image, "feature detection",
                          [&] { detector->detect(*image, keyPoints, mask); })) {
        return nullptr;
    }
    features->setFeatures(keyPoints);
    return features.get();
}

FeaturesOpenCV* FeatureExtractor::calculate(ImgOpenCV* input)
{
    if (!inputValid(input)) {
        return nullptr;
    }
    if (!detector) {
        setStatusMessage(UnitStatusError,
                         "Error from FeatureExtractorOpenCV::calculate(ImgOpenCV* input): Cannot create feature "
                         "detector");
        return nullptr;
    }
    // An empty matrix means no mask to OpenCV, so the whole image is searched.
    return detect(input, cv::Mat());
}

// A NULL mask is an error here, not a request to search everywhere; the one-argument form serves
// that case.
FeaturesOpenCV* FeatureExtractor::calculate(ImgOpenCV* input, ImgOpenCV* mask)
{
    // The input is validated first because the mask's size is compared with it, and the || skips
    // maskValid when the input has failed.
    if (!inputValid(input) || !maskValid(mask, input)) {
        return nullptr;
    }
    if (!detector) {
        setStatusMessage(UnitStatusError, "Error from FeatureExtractorOpenCV::calculate(ImgOpenCV* input, ImgOpenCV* "
                                          "mask): Cannot create feature detector");
        return nullptr;
    }
    const std::unique_ptr<cv::Mat> maskCopy(mask->getCopy());
    return detect(input, *maskCopy);
}
