/*
 * Matches two descriptor matrices through one OpenCV matcher made at construction. Both calculate
 * forms first pass ready, which checks inputs and matcher, then share match, which copies the
 * matrices, runs OpenCV under the guard and stores the matches. That order matters because match
 * uses its pointers and the matcher without testing them.
 */
#include "lumivex/Features/DescriptorMatcher.h"

#include "lumivex/Base/OpenCVGuard.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Features/FeatureFactory.h"
#include "lumivex/Validators/ImageValidator.h"

#include <memory>
#include <vector>

DescriptorMatcher::DescriptorMatcher(QString algorithm)
    : UnitLastFrame(UNIT_CONSTRUCT_STRING), matcher(FeatureFactory::createMatcher(algorithm.toStdString()))
{
}

DescriptorMatcher::~DescriptorMatcher() = default;

bool DescriptorMatcher::ready(ImgOpenCV* input1, ImgOpenCV* input2, const QString& noMatcherText)
{
    // The || stops at the first failure, so a bad input1 hides any fault of input2.
    if (!ImageValidator(input1, this, "DescriptorMatcher input1").notNull().oneChannel().isValid() ||
        !ImageValidator(input2, this, "DescriptorMatcher input2").notNull().oneChannel().isValid()) {
        return false;
    }
    if (!matcher) {
        setStatusMessage(UnitStatusError, noMatcherText);
        return false;
    }
    return true;
}

MatchOpenCV* DescriptorMatcher::match(ImgOpenCV* input1, ImgOpenCV* input2, const cv::Mat& mask)
{
    const std::unique_ptr<cv::Mat> query(input1->getCopy());
    const std::unique_ptr<cv::Mat> train(input2->getCopy());
    std::vector<cv::DMatch> found;
    // The guard gets the name and matrix of the query alone, though OpenCV may also refuse over
    // the train matrix or the mask.
    if (!OpenCVGuard::run(*this, "DescriptorMatcher input1", *query, "descriptor matching",
                          [&] { matcher->match(*query, *train, found, mask); })) {
        return nullptr;
    }
    matches->setMatch(found);
    return matches.get();
}

MatchOpenCV* DescriptorMatcher::calculate(ImgOpenCV* input1, ImgOpenCV* input2)
{
    if (!ready(input1, input2,
               "DescriptorMatcher::computeMatch(ImgOpenCV* input1, ImgOpenCV* input2):Cannot create descriptor "
               "matcher")) {
        return nullptr;
    }
    return match(input1, input2, cv::Mat());
}

MatchOpenCV* DescriptorMatcher::calculate(ImgOpenCV* input1, ImgOpenCV* input2, ImgOpenCV* mask)
{
    if (!ready(input1, input2,
               "DescriptorMatcher::computeMatch(ImgOpenCV* input1, ImgOpenCV* input2,ImgOpenCV* mask): Cannot "
               "create descriptor matcher")) {
        return nullptr;
    }
    if (mask == nullptr) {
        return match(input1, input2, cv::Mat());
    }
    // OpenCV expects one mask row per query row and one column per train row: 5 query and 8 train
    // descriptors need a mask of 5 rows and 8 columns.
    const std::unique_ptr<cv::Mat> allowed(mask->getCopy());
    return match(input1, input2, *allowed);
}
