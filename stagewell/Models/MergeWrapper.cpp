/*
 * Sets up a three-input step for merging channels: the constructors only choose the keys and the
 * ID, while reading, calling the merge and storing are left to the base class.
 */
#include "stagewell/Models/MergeWrapper.h"

MergeWrapper::MergeWrapper(iMerge* merge)
    : MergeWrapper(merge, "Channel1MergeInput", "Channel2MergeInput", "Channel3MergeInput", "MergeOutput")
{
}

MergeWrapper::MergeWrapper(iMerge* merge, QString channel1Key, QString channel2Key, QString channel3Key,
                           QString outKey)
    : TernaryOperationWrapper(merge, channel1Key, channel2Key, channel3Key, outKey)
{
    init();
}

MergeWrapper::~MergeWrapper() = default;

void MergeWrapper::init()
{
    setID("MergeWrapper");
}
