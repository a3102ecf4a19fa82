#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Operations/Operation1In3OutWrapper.h"
#include "stagewell/StagewellExport.h"

#include <QString>

class ImgOpenCV;

// Takes the three-channel image under the input key apart with the step's
// own Split and stores channels 0, 1 and 2 under the three output keys: the
// generic one-in, three-out step with keys and an ID of its own.
class STAGEWELL_EXPORT SplitWrapper : public Operation1In3OutWrapper<ImgOpenCV, ImgOpenCV, ImgOpenCV, ImgOpenCV>
{
    INSTANCE_COUNTED

public:
    // The input key "SplitInput" and the output keys "Channel1",
    // "Channel2Channel3" and "Output3": the names the step has always
    // used, odd as the last two are, not "Channel2" and "Channel3".
    SplitWrapper();
    // Keys as given, empty ones included.
    SplitWrapper(QString inKey, QString channel1Key, QString channel2Key, QString channel3Key);
    ~SplitWrapper() override;
};
