#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/OwnedResult.h"
#include "lumivex/Interfaces/iBinaryOperation.h"
#include "lumivex/Interfaces/iTernaryOperation.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Operations/ImageOperationUnit.h"

#include <vector>

// Combines two or more images of one size with AND, OR or XOR, chosen at
// construction. The result image belongs to the unit and is the same object
// on every call.
class LUMIVEX_EXPORT BitwiseOperation : public ImageOperationUnit, public iBinaryOperation, public iTernaryOperation
{
    INSTANCE_COUNTED

public:
    // Stored as an int, so any value can be given.
    enum OperationType : int
    {
        AND = 0,
        OR = 1,
        XOR = 2
    };

    // Any value is accepted; one outside AND to XOR fails at the first calculation.
    explicit BitwiseOperation(BitwiseOperation::OperationType operationType);
    ~BitwiseOperation() override;

    ImgOpenCV* calculate(ImgOpenCV* input1, ImgOpenCV* input2) override;
    ImgOpenCV* calculate(ImgOpenCV* input1, ImgOpenCV* input2, ImgOpenCV* input3) override;

    // Folds the list with the given operation (not the kept one); *output
    // gets the result image, or NULL on every failure.
    void bitwiseOperation(std::vector<ImgOpenCV*> input, BitwiseOperation::OperationType operation,
                          ImgOpenCV** output);

private:
    // Applies the operation to one more input; false for an unknown operation.
    static bool fold(const cv::Mat& input, BitwiseOperation::OperationType operation, cv::Mat& accumulator);

    OwnedResult<ImgOpenCV> result;
    BitwiseOperation::OperationType operationType;
};
