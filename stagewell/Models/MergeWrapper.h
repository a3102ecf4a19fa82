#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Operations/iMerge.h"
#include "stagewell/Operations/TernaryOperationWrapper.h"
#include "stagewell/StagewellExport.h"

#include <QString>

// Joins the three one-channel images under the input keys into one
// three-channel image stored under the output key: the generic three-image
// step over the given merge, with keys and an ID of its own.
class STAGEWELL_EXPORT MergeWrapper : public TernaryOperationWrapper
{
    INSTANCE_COUNTED

public:
    // The keys "Channel1MergeInput", "Channel2MergeInput",
    // "Channel3MergeInput" and "MergeOutput".
    explicit MergeWrapper(iMerge* merge);
    // Keys as given, empty ones included.
    MergeWrapper(iMerge* merge, QString channel1Key, QString channel2Key, QString channel3Key, QString outKey);
    ~MergeWrapper() override;

    void init();
};
