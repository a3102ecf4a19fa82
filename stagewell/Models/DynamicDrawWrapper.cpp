/*
 * Hands a newly created DynamicDraw and the three keys to BinaryOperationWrapperG and adds only
 * its own ID to that step.
 */
#include "stagewell/Models/DynamicDrawWrapper.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Drawing/DynamicDraw.h"
#include "lumivex/Drawing/iDrawModel.h"

DynamicDrawWrapper::DynamicDrawWrapper(QString imageKey, QString drawModelKey, QString outKey)
    : BinaryOperationWrapperG(new DynamicDraw, imageKey, drawModelKey, outKey)
{
    setID("DynamicDrawWrapper");
}

DynamicDrawWrapper::~DynamicDrawWrapper() = default;
