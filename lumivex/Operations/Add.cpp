/*
 * Adds two images with or without weights. calculate() reaches combine(), which uses the weights
 * stored by the constructor, while the two public sums go through combineChecked() with their own
 * checks and arithmetic.
 */
#include "lumivex/Operations/Add.h"

#include <opencv2/core.hpp>

namespace
{
// Both sums check the types too, which keeps OpenCV from throwing on inputs
// of different depth.
const ElementWiseOperation::InputChecks weightedSumChecks{ElementWiseOperation::FirstInputFirst,
                                                          ElementWiseOperation::SameRowsColsChannelsType};
const ElementWiseOperation::InputChecks plainSumChecks{ElementWiseOperation::FirstInputFirst,
                                                       ElementWiseOperation::SameRowsColsChannelsType, "comparingImg"};

void weightedSum(const cv::Mat& input1, double weight1, const cv::Mat& input2, double weight2, cv::Mat& sum)
{
    // The -1 keeps the depth of the inputs. For 8-bit pixels 200 * 0.5 + 100 * 0.5 gives 150.
    cv::addWeighted(input1, weight1, input2, weight2, 0.0, sum, -1);
}
}

Add::Add(double weight1, double weight2)
    : ElementWiseOperation(UNIT_CONSTRUCT_STRING, weightedSumChecks), weight1(weight1), weight2(weight2)
{
}

Add::~Add() = default;

void Add::combine(const cv::Mat& input1, const cv::Mat& input2, cv::Mat& combined)
{
    weightedSum(input1, weight1, input2, weight2, combined);
}

// The parameters hide the members of the same name, so the stored weights are neither used nor
// changed.
ImgOpenCV* Add::addWeightedImages(ImgOpenCV* input1, double weight1, ImgOpenCV* input2, double weight2)
{
    return combineChecked(input1, input2, weightedSumChecks,
                          [weight1, weight2](const cv::Mat& a, const cv::Mat& b, cv::Mat& sum) {
                              weightedSum(a, weight1, b, weight2, sum);
                          });
}

ImgOpenCV* Add::addImages(ImgOpenCV* input1, ImgOpenCV* input2)
{
    // Sums beyond the element range are clamped: 200 + 100 in 8 bits gives 255.
    return combineChecked(input1, input2, plainSumChecks, [](const cv::Mat& a, const cv::Mat& b, cv::Mat& sum) {
        cv::add(a, b, sum, cv::noArray(), -1);
    });
}
