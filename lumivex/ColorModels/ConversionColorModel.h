#pragma once

#include "lumivex/ColorModels/ColorModel.h"
#include "lumivex/LumivexExport.h"

#include <QString>

// A colour model that is one OpenCV colour conversion. It converts whatever
// its status; an input that the conversion cannot take sets status 1, with
// the message of the input checks, and leaves the output empty.
class LUMIVEX_EXPORT ConversionColorModel : public ColorModel
{
public:
    ~ConversionColorModel() override;

    ImgOpenCV* calculate(ImgOpenCV* input) override;

protected:
    ConversionColorModel(QString unitName, int conversionCode);

private:
    int conversionCode;
};
