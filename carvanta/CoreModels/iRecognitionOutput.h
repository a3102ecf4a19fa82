#pragma once

#include "carvanta/CarvantaExport.h"

class iImageOutput;

// The two image results of one recognition call.
class CARVANTA_EXPORT iRecognitionOutput
{
public:
    virtual ~iRecognitionOutput() = default;
    virtual void setImage1(iImageOutput* image) = 0;
    virtual iImageOutput* getImage1() = 0;
    virtual void setImage2(iImageOutput* image) = 0;
    virtual iImageOutput* getImage2() = 0;
};
