#pragma once

#include "lumivex/Base/OwnedResult.h"
#include "lumivex/Base/UnitFrame.h"
#include "lumivex/ColorModels/iColorModel.h"
#include "lumivex/LumivexExport.h"

#include <QString>

// The part every colour model shares: the result image it owns for its
// whole life and returns from every call.
class LUMIVEX_EXPORT ColorModel : public UnitFrame<iColorModel>
{
public:
    ~ColorModel() override;
    ColorModel(const ColorModel&) = delete;
    ColorModel& operator=(const ColorModel&) = delete;

protected:
    explicit ColorModel(QString unitName);

    OwnedResult<ImgOpenCV> output;
};
