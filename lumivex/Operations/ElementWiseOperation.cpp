/*
 * Runs one fixed sequence for two-input units: check the inputs, let the derived class combine the
 * matrices, publish the outcome in the result image. Derived classes supply only the combination
 * and the checks, and combineChecked lets them run the same sequence with others.
 */
#include "lumivex/Operations/ElementWiseOperation.h"

#include "lumivex/Data/ImgOpenCV.h"

// `ownedResult` is declared before `result`, so it already exists when its pointer is read here;
// the declaration order must stay.
ElementWiseOperation::ElementWiseOperation(QString unitName, InputChecks checks)
    : ImageOperationUnit(unitName), checks(checks), result(ownedResult.get())
{
}

// `heldResult` belongs to the derived class and is not yet constructed at this point, so only its
// address may be taken.
ElementWiseOperation::ElementWiseOperation(QString unitName, InputChecks checks, ImgOpenCV& heldResult)
    : ImageOperationUnit(unitName), checks(checks), ownedResult(nullptr), result(&heldResult)
{
}

ElementWiseOperation::~ElementWiseOperation() = default;

ImgOpenCV* ElementWiseOperation::calculate(ImgOpenCV* input1, ImgOpenCV* input2)
{
    return combineChecked(input1, input2, checks,
                          [this](const cv::Mat& a, const cv::Mat& b, cv::Mat& combined) { combine(a, b, combined); });
}

ImgOpenCV* ElementWiseOperation::combineChecked(ImgOpenCV* input1, ImgOpenCV* input2, const InputChecks& callChecks,
                                                const Combination& combination)
{
    if (!inputsPass(input1, input2, callChecks)) {
        return nullptr;
    }
    cv::Mat combined;
    combination(*input1->getDataConst(), *input2->getDataConst(), combined);
    return publish(result, combined);
}

bool ElementWiseOperation::inputsPass(ImgOpenCV* input1, ImgOpenCV* input2, const InputChecks& callChecks)
{
    const bool secondFirst = callChecks.order == SecondInputFirst;
    ImgOpenCV* first = secondFirst ? input2 : input1;
    ImgOpenCV* second = secondFirst ? input1 : input2;
    const QString firstName = secondFirst ? "input2" : "input1";
    const QString secondName = secondFirst ? "input1" : "input2";
    const QString comparedName = callChecks.comparedName.isEmpty() ? firstName : callChecks.comparedName;
    // The && stops at the first failure: with SecondInputFirst and a bad input2, the message names
    // input2 and input1 is not examined.
    return inputValid(first, firstName) && inputAgrees(second, secondName, first, comparedName, callChecks.agreement);
}
