/*
 * Combines two or more images bit by bit with AND, OR or XOR. Both calculate() overloads pass
 * their images and the stored type to bitwiseOperation(), which checks every input before touching
 * pixels. It then folds them one after another into a local accumulator and publishes that as the
 * unit's result.
 */
#include "lumivex/Operations/BitwiseOperation.h"

#include "lumivex/Data/ImgOpenCV.h"

#include <opencv2/core.hpp>

BitwiseOperation::BitwiseOperation(BitwiseOperation::OperationType operationType)
    : ImageOperationUnit(UNIT_CONSTRUCT_STRING), operationType(operationType)
{
}

BitwiseOperation::~BitwiseOperation() = default;

ImgOpenCV* BitwiseOperation::calculate(ImgOpenCV* input1, ImgOpenCV* input2)
{
    ImgOpenCV* output = nullptr;
    bitwiseOperation({input1, input2}, operationType, &output);
    return output;
}

ImgOpenCV* BitwiseOperation::calculate(ImgOpenCV* input1, ImgOpenCV* input2, ImgOpenCV* input3)
{
    ImgOpenCV* output = nullptr;
    bitwiseOperation({input1, input2, input3}, operationType, &output);
    return output;
}

// Sets the output to null first, so each early return reports failure to the caller as null.
void BitwiseOperation::bitwiseOperation(std::vector<ImgOpenCV*> input, BitwiseOperation::OperationType operation,
                                        ImgOpenCV** output)
{
    *output = nullptr;
    if (input.size() < 2) {
        setStatusMessage(UnitStatusError, "BitwiseOperation need minimal 2 input Images");
        return;
    }
    if (!inputValid(input[0], "inputImage[0]")) {
        return;
    }
    // The type check keeps OpenCV from throwing on inputs of different depth.
    for (std::size_t i = 1; i < input.size(); ++i) {
        const QString name = "inputImage[" + QString::number(i) + "]";
        // Comparing each image with the first is enough to make them all agree with one another.
        if (!inputAgrees(input[i], name, input[0], "inputImage[0]", SameRowsColsChannelsType)) {
            return;
        }
    }
    cv::Mat accumulator;
    // A deep copy, because fold() overwrites the accumulator and the first input must keep its
    // pixels.
    input[0]->getDataConst()->copyTo(accumulator);
    for (std::size_t i = 1; i < input.size(); ++i) {
        // An unknown operation fails at the first fold, before the result image is touched.
        if (!fold(*input[i]->getDataConst(), operation, accumulator)) {
            setStatusMessage(UnitStatusError,
                             "Error from BitwiseOperation::bitwiseOperation(std::vector<ImgOpenCV*> input, int "
                             "operation, ImgOpenCV **output): unknown type of operation : " +
                                 QString::number(operation));
            return;
        }
    }
    *output = publish(result.get(), accumulator);
}

bool BitwiseOperation::fold(const cv::Mat& input, BitwiseOperation::OperationType operation, cv::Mat& accumulator)
{
    // For 12 and 10 the cases give 8, 14 and 6. Over three images XOR leaves a bit set where an
    // odd number of them have it.
    switch (operation) {
    case AND:
        cv::bitwise_and(input, accumulator, accumulator, cv::noArray());
        return true;
    case OR:
        cv::bitwise_or(input, accumulator, accumulator, cv::noArray());
        return true;
    case XOR:
        cv::bitwise_xor(input, accumulator, accumulator, cv::noArray());
        return true;
    }
    return false;
}
