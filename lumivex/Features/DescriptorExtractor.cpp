/*
 * Runs one OpenCV extractor, made at construction, over a checked image and a private list of key
 * points. Each check and the guarded OpenCV call leave calculate early with NULL, so the stored
 * result changes only on success and otherwise keeps the previous descriptors.
 */
#include "lumivex/Features/DescriptorExtractor.h"

#include "lumivex/Base/OpenCVGuard.h"
#include "lumivex/Data/FeaturesOpenCV.h"
#include "lumivex/Features/FeatureFactory.h"
#include "lumivex/Validators/ImageValidator.h"

#include <memory>
#include <vector>

namespace
{
const char* const inputName = "DescriptorExtractor input";
}

DescriptorExtractor::DescriptorExtractor(QString algorithm)
    : UnitLastFrame(UNIT_CONSTRUCT_STRING), extractor(FeatureFactory::createExtractor(algorithm.toStdString()))
{
}

DescriptorExtractor::~DescriptorExtractor() = default;

ImgOpenCV* DescriptorExtractor::calculate(ImgOpenCV* input, FeaturesOpenCV* keypoints)
{
    if (!ImageValidator(input, this, inputName).notNull().oneChannel().isValid()) {
        return nullptr;
    }
    // A copy: the algorithm drops the key points it cannot describe.
    std::vector<cv::KeyPoint> kept = keypoints != nullptr ? keypoints->getFeatures() : std::vector<cv::KeyPoint>();
    if (kept.empty()) {
        setStatusMessage(UnitStatusError,
                         "DescriptorExtractor::calculate(ImgOpenCV* input, FeaturesOpenCV* keypoints):Feature vector "
                         "is empty");
        return nullptr;
    }
    // Tested after the inputs, so a bad image or an empty list is the fault reported even when the
    // algorithm name was unknown.
    if (!extractor) {
        setStatusMessage(UnitStatusError, "DescriptorExtractor::calculate(ImgOpenCV* input, FeaturesOpenCV* "
                                          "keypoints):Cannot create descriptor extractor");
        return nullptr;
    }
    const std::unique_ptr<cv::Mat> image(input->getCopy());
    cv::Mat computed;
    // Row i of computed belongs to kept[i], not necessarily to element i of the caller's list: if
    // 3 of 10 key points are dropped, 7 rows remain.
    if (!OpenCVGuard::run(*this, inputName, *image, "descriptor extraction",
                          [&] { extractor->compute(*image, kept, computed); })) {
        return nullptr;
    }
    descriptors->setImg(computed);
    return descriptors.get();
}
