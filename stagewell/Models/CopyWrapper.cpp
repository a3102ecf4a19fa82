/*
 * Makes two keys share one pointer, so a change to the object shows under both.
 */
#include "stagewell/Models/CopyWrapper.h"

CopyWrapper::CopyWrapper(QString source, QString target)
    : WrapperBase("anonymousWrapperId"), source(source), target(target)
{
}

CopyWrapper::~CopyWrapper() = default;

void CopyWrapper::wrapperBody()
{
    if (getData() != nullptr) {
        getData()->setToMap(target, getData()->getFromMap(source));
    }
}
