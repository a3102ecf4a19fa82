#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/OwnedResult.h"
#include "lumivex/Interfaces/iBinaryOperation.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Operations/ImageOperationUnit.h"

#include <QString>

#include <opencv2/core/mat.hpp>

#include <functional>

class ImgOpenCV;

// The frame of the units that combine two images element by element: check
// both inputs in the unit's own order, combine them with one OpenCV call, and
// copy the combination into the unit's result image, which is the same object
// on every call. A failed check returns NULL and leaves the result as it was.
class LUMIVEX_EXPORT ElementWiseOperation : public ImageOperationUnit, public iBinaryOperation
{
    INSTANCE_COUNTED

public:
    // Which input is checked first, alone: with two bad inputs the message
    // names that one.
    enum CheckOrder
    {
        SecondInputFirst,
        FirstInputFirst
    };

    // The checks of one call: the order, and what the input checked second
    // must share with the first. comparedName, when given, is what the
    // mismatch messages call the input checked first instead of its name.
    struct InputChecks
    {
        CheckOrder order;
        Agreement agreement;
        QString comparedName{};
    };

    ~ElementWiseOperation() override;

    ImgOpenCV* calculate(ImgOpenCV* input1, ImgOpenCV* input2) override;

protected:
    // Combines two checked matrices into `combined`.
    using Combination = std::function<void(const cv::Mat& input1, const cv::Mat& input2, cv::Mat& combined)>;

    // The result image is made empty with the unit.
    ElementWiseOperation(QString unitName, InputChecks checks);
    // The result image is the unit's own member `heldResult`, made without
    // new (see OwnedResult); the frame only keeps its address.
    ElementWiseOperation(QString unitName, InputChecks checks, ImgOpenCV& heldResult);

    // The unit's one OpenCV call.
    virtual void combine(const cv::Mat& input1, const cv::Mat& input2, cv::Mat& combined) = 0;

    // The frame with other checks and another combination, for the work
    // operations some units offer beside calculate.
    ImgOpenCV* combineChecked(ImgOpenCV* input1, ImgOpenCV* input2, const InputChecks& callChecks,
                              const Combination& combination);

private:
    bool inputsPass(ImgOpenCV* input1, ImgOpenCV* input2, const InputChecks& callChecks);

    InputChecks checks;
    OwnedResult<ImgOpenCV> ownedResult;
    ImgOpenCV* const result;
};
