/*
 * Passes the unit name to UnitFrame; output is destroyed with the model.
 */
#include "lumivex/ColorModels/ColorModel.h"

#include "lumivex/Data/ImgOpenCV.h"

ColorModel::ColorModel(QString unitName) : UnitFrame(unitName) {}

ColorModel::~ColorModel() = default;
