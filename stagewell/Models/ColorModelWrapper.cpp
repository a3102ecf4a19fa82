#include "stagewell/Models/ColorModelWrapper.h"

#include "lumivex/Base/TypeName.h"
#include "lumivex/Data/ImgOpenCV.h"

ColorModelWrapper::ColorModelWrapper(iColorModel* model, QString inKey, QString outKey)
    : UnaryOperationWrapperG<ImgOpenCV, ImgOpenCV>(model, inKey, outKey)
{
    // The encoded type name, digits included, is this step's ID.
    setID(UNIT_CONSTRUCT_STRING);
}

ColorModelWrapper::~ColorModelWrapper() = default;
