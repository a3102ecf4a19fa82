/*
 * Compares the current frame of a CaptureInfo with a limit. For the relative kinds the limit is
 * worked out at the first evaluation that finds frame information, and kept until reset() asks for
 * a new one.
 */
#include "stagewell/Models/FlowControl/ConditionIsFrame.h"

#include "lumivex/Data/CaptureInfo.h"
#include "stagewell/Models/FlowControl/ConditionKey.h"

ConditionIsFrame::ConditionIsFrame(QString infoKey, int frame, ConditionIsFrame::FrameConditionType comparison)
    : infoKey(infoKey), frame(frame), comparison(comparison), firstEvaluation(true), givenFrame(frame)
{
}

ConditionIsFrame::~ConditionIsFrame() = default;

bool ConditionIsFrame::evaluateCondition(iResult* data)
{
    // Without frame information there is nothing to compare: the run fails
    // as with the other conditions' keys, instead of reading through NULL.
    CaptureInfo* info = static_cast<CaptureInfo*>(ConditionKey::read(data, infoKey));
    if (info == nullptr) {
        return false;
    }
    const int actual = info->getActualFrame();
    if (firstEvaluation) {
        // Cleared only after a successful read, so a failed one does not use up the first
        // evaluation.
        firstEvaluation = false;
        if (isRelative()) {
            // Counts from givenFrame, not from frame, so offsets do not add up over resets: with
            // givenFrame 10 and first position 5 the limit is 15; after a reset at position 40 it
            // is 50, not 55.
            frame = givenFrame + actual;
        }
    }
    switch (comparison) {
    case AfterFrame:
    case AfterFrameRelative:
        return actual > frame;
    case BeforeFrame:
    case BeforeFrameRelative:
        return actual < frame;
    }
    return false;
}

void ConditionIsFrame::reset()
{
    firstEvaluation = true;
}

bool ConditionIsFrame::isRelative() const
{
    return comparison == AfterFrameRelative || comparison == BeforeFrameRelative;
}
