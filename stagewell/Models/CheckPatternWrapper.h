#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Models/WrapperTeachBase.h"
#include "stagewell/StagewellExport.h"

#include <QString>

#include <opencv2/core/types.hpp>

#include <array>
#include <vector>

class CheckPattern;
class ImgOpenCV;
class iPattern;

// Teaches a pattern from the image and the limits in the Result while its
// teach state is 0, and checks images against it otherwise; either way it
// stores a pointer to a bool under outKey: true after teaching, the check
// unit's verdict after a check, which later checks update in place. A
// distribution pattern also receives the thresholds and then the colours
// from the Result at every run; a colour pattern reads neither. The pattern
// is not owned and must outlive the step.
class STAGEWELL_EXPORT CheckPatternWrapper : public WrapperTeachBase
{
    INSTANCE_COUNTED

public:
    explicit CheckPatternWrapper(iPattern* patternUnit);
    CheckPatternWrapper(iPattern* patternUnit, QString imageKey, QString limitKey, QString colorKey,
                        QString colorThresholdKey, QString outKey);
    ~CheckPatternWrapper() override;
    CheckPatternWrapper(const CheckPatternWrapper&) = delete;
    CheckPatternWrapper& operator=(const CheckPatternWrapper&) = delete;

    void init(iPattern* patternUnit);
    void wrapperBody() override;

private:
    enum Input
    {
        ImageInput,
        LimitInput,
        ColorInput,
        ColorThresholdInput,
        InputCount
    };

    using Colours = std::vector<cv::Scalar>;

    // The colours and thresholds go to a distribution pattern alone.
    void handOverColours(const Colours* colours, const Colours* thresholds);
    // Teaches or checks; NULL when the check unit failed.
    bool* teachOrCheck(ImgOpenCV* image, const std::vector<double>& limits);

    iPattern* patternUnit;
    CheckPattern* checkUnit;
    QString outKey;
    std::array<QString, InputCount> inputKeys;
    std::array<bool, InputCount> inputFlags;
    bool alwaysTrue;
};
