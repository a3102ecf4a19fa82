/*
 * Configures the generic one-in, three-out step with a new Split, which goes to the base class,
 * and with its keys; the constructor without arguments delegates to the one that takes them.
 */
#include "stagewell/Models/SplitWrapper.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Operations/Split.h"

SplitWrapper::SplitWrapper() : SplitWrapper("SplitInput", "Channel1", "Channel2Channel3", "Output3") {}

SplitWrapper::SplitWrapper(QString inKey, QString channel1Key, QString channel2Key, QString channel3Key)
    : Operation1In3OutWrapper<ImgOpenCV, ImgOpenCV, ImgOpenCV, ImgOpenCV>(new Split, inKey, channel1Key, channel2Key,
                                                                         channel3Key)
{
    setID("SplitWrapper");
}

SplitWrapper::~SplitWrapper() = default;
