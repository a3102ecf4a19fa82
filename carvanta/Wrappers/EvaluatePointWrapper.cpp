/*
 * Lets the unit judge a found point against its image; a rejected point stays in the Result,
 * marked not found, so a search loop can test it.
 */
#include "carvanta/Wrappers/EvaluatePointWrapper.h"

#include "carvanta/CoreModels/FindPointData.h"
#include "lumivex/Data/ImgOpenCV.h"

EvaluatePointWrapper::EvaluatePointWrapper(QString pointKey, QString imageKey)
    : ApplicationWrapper<EvaluatePoint>(new EvaluatePoint), pointKey(pointKey), imageKey(imageKey)
{
    setID("EvaluatePointWrapper");
}

EvaluatePointWrapper::~EvaluatePointWrapper() = default;

void EvaluatePointWrapper::unitBody()
{
    FindPointData* point = getPortData<FindPointData>(pointKey, true);
    ImgOpenCV* image = getPortData<ImgOpenCV>(imageKey, true);
    if (!statusIsClear()) {
        return;
    }
    unit->evaluate(point, image);
    // Reports the unit's own failures only.
    mapStatusFailure();
}
