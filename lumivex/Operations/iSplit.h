#pragma once

#include "lumivex/Interfaces/iOperation1In3Out.h"
#include "lumivex/LumivexExport.h"

class ImgOpenCV;

// Taking a three-channel image apart into its three planes.
class LUMIVEX_EXPORT iSplit : public iOperation1In3Out<ImgOpenCV, ImgOpenCV, ImgOpenCV, ImgOpenCV>
{
public:
    ~iSplit() override = default;
    virtual void splitImage(ImgOpenCV* input, ImgOpenCV** output1, ImgOpenCV** output2, ImgOpenCV** output3) = 0;
};
