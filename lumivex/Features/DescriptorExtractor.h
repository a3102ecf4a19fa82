#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/OwnedResult.h"
#include "lumivex/Base/UnitLastFrame.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Interfaces/iBinaryOperationG.h"
#include "lumivex/LumivexExport.h"

#include <QString>

#include <opencv2/features2d.hpp>

class FeaturesOpenCV;

// Computes a descriptor for each key point of a one-channel image with the
// extractor chosen by name at construction (an unknown name leaves it
// without one, and every call then fails). The descriptor matrix, one row
// per key point the algorithm kept, goes to one image of its own; the key
// points given are never changed.
// The names, case-sensitive, each with OpenCV's default parameters: "SIFT"
// and "KAZE" (rows of floats), "ORB", "BRISK" and "AKAZE" (rows of bytes,
// for the Hamming matchers).
class LUMIVEX_EXPORT DescriptorExtractor
    : public UnitLastFrame<iBinaryOperationG<ImgOpenCV, FeaturesOpenCV, ImgOpenCV>>
{
    INSTANCE_COUNTED

public:
    explicit DescriptorExtractor(QString algorithm);
    ~DescriptorExtractor() override;

    // No key points, or none given, fail alike.
    ImgOpenCV* calculate(ImgOpenCV* input, FeaturesOpenCV* keypoints) override;

private:
    cv::Ptr<cv::DescriptorExtractor> extractor;
    OwnedResult<ImgOpenCV> descriptors;
};
