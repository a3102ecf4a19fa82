#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Models/FlowControl/iCondition.h"
#include "stagewell/StagewellExport.h"

#include <QString>

// Compares the frame position of the CaptureInfo stored under a key with a
// frame, strictly; the relative kinds count the frame from the first frame
// position seen.
class STAGEWELL_EXPORT ConditionIsFrame : public iCondition
{
    INSTANCE_COUNTED

public:
    // Int-sized; a value outside the four never holds.
    enum FrameConditionType : int
    {
        AfterFrame = 0,
        BeforeFrame = 1,
        AfterFrameRelative = 2,
        BeforeFrameRelative = 3
    };

    ConditionIsFrame(QString infoKey, int frame, ConditionIsFrame::FrameConditionType comparison);
    ~ConditionIsFrame() override;

    // False after status 1 when no CaptureInfo is stored under the key.
    bool evaluateCondition(iResult* data) override;
    // The next evaluation counts the frame from the frame position it sees.
    void reset() override;

private:
    bool isRelative() const;

    QString infoKey;
    int frame;
    ConditionIsFrame::FrameConditionType comparison;
    bool firstEvaluation;
    // The frame given to the constructor, for the relative kinds the distance
    // from the first frame position seen, also after a reset.
    int givenFrame;
};
