#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/OwnedResult.h"
#include "lumivex/Base/UnitLastFrame.h"
#include "lumivex/Data/FeaturesOpenCV.h"
#include "lumivex/Interfaces/iBinaryOperationG.h"
#include "lumivex/Interfaces/iUnaryOperationG.h"
#include "lumivex/LumivexExport.h"

#include <QString>

#include <opencv2/features2d.hpp>

class ImgOpenCV;

// Finds the key points of a one-channel image, optionally where a mask
// allows, with the detector chosen by name at construction (an unknown name
// leaves it without one, and every call then fails). The key points go to
// one result object of its own, the same from call to call.
// The names, case-sensitive, each with OpenCV's default parameters: "SIFT",
// "ORB", "BRISK", "KAZE", "AKAZE" (these describe key points as well),
// "FAST", "AGAST", "GFTT", "HARRIS" (GFTT with the Harris measure), "MSER",
// "SimpleBlob".
class LUMIVEX_EXPORT FeatureExtractor
    : public UnitLastFrame<iUnaryOperationG<ImgOpenCV, FeaturesOpenCV>,
                           iBinaryOperationG<ImgOpenCV, ImgOpenCV, FeaturesOpenCV>>
{
    INSTANCE_COUNTED

public:
    explicit FeatureExtractor(QString algorithm);
    ~FeatureExtractor() override;

    FeaturesOpenCV* calculate(ImgOpenCV* input) override;
    // The mask must have the input's rows and columns and 8-bit values.
    FeaturesOpenCV* calculate(ImgOpenCV* input, ImgOpenCV* mask) override;

private:
    bool inputValid(ImgOpenCV* input);
    bool maskValid(ImgOpenCV* mask, ImgOpenCV* input);
    // Detection on copies of the matrices; NULL when OpenCV refused.
    FeaturesOpenCV* detect(ImgOpenCV* input, const cv::Mat& mask);

    cv::Ptr<cv::FeatureDetector> detector;
    OwnedResult<FeaturesOpenCV> features;
};
