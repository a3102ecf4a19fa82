#pragma once

#include "lumivex/Interfaces/iUnitController.h"
#include "lumivex/LumivexExport.h"

#include <QString>

class ImgOpenCV;

// Writes an image to a file under the name it is given; the saver decides
// where the file goes and in which encoding.
class LUMIVEX_EXPORT iSaveImage : public virtual iUnitController
{
public:
    ~iSaveImage() override = default;
    // True when the file was written.
    virtual bool saveImage(ImgOpenCV* image, QString fileName) = 0;
};
