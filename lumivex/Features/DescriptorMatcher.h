#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/OwnedResult.h"
#include "lumivex/Base/UnitLastFrame.h"
#include "lumivex/Data/MatchOpenCV.h"
#include "lumivex/Interfaces/iBinaryOperationG.h"
#include "lumivex/Interfaces/iTernaryOperationG.h"
#include "lumivex/LumivexExport.h"

#include <QString>

#include <opencv2/features2d.hpp>

class ImgOpenCV;

// Matches each row of the first descriptor matrix (the query, an image's)
// with its best row of the second (the train set, a template's), optionally
// only where a mask of query/train pairs allows, with the matcher chosen by
// name at construction (an unknown name leaves it without one, and every
// call then fails). The matches go to one result object of its own.
// The names, case-sensitive, OpenCV's own: "BruteForce" (L2),
// "BruteForce-L1", "BruteForce-SL2" (squared L2), "FlannBased" (float
// descriptors only), and for byte descriptors "BruteForce-Hamming",
// "BruteForce-HammingLUT" (the same) and "BruteForce-Hamming(2)".
class LUMIVEX_EXPORT DescriptorMatcher
    : public UnitLastFrame<iBinaryOperationG<ImgOpenCV, ImgOpenCV, MatchOpenCV>,
                           iTernaryOperationG<ImgOpenCV, ImgOpenCV, ImgOpenCV, MatchOpenCV>>
{
    INSTANCE_COUNTED

public:
    explicit DescriptorMatcher(QString algorithm);
    ~DescriptorMatcher() override;

    MatchOpenCV* calculate(ImgOpenCV* input1, ImgOpenCV* input2) override;
    // A NULL mask allows every pair.
    MatchOpenCV* calculate(ImgOpenCV* input1, ImgOpenCV* input2, ImgOpenCV* mask) override;

private:
    // Both inputs checked and the matcher there; otherwise the text of a
    // missing matcher is the message.
    bool ready(ImgOpenCV* input1, ImgOpenCV* input2, const QString& noMatcherText);
    // Matching on copies of the matrices; NULL when OpenCV refused.
    MatchOpenCV* match(ImgOpenCV* input1, ImgOpenCV* input2, const cv::Mat& mask);

    cv::Ptr<cv::DescriptorMatcher> matcher;
    OwnedResult<MatchOpenCV> matches;
};
