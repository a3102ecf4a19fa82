#pragma once

#include "carvanta/CarvantaExport.h"

#include <QString>

// The two image file paths of one recognition call.
class CARVANTA_EXPORT iRecognitionInput
{
public:
    virtual ~iRecognitionInput() = default;
    virtual void setPath1(QString path) = 0;
    virtual QString getPath1() = 0;
    virtual void setPath2(QString path) = 0;
    virtual QString getPath2() = 0;
};
