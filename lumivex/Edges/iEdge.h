#pragma once

#include "lumivex/Interfaces/iBinaryOperationG.h"
#include "lumivex/Interfaces/iUnaryOperationG.h"
#include "lumivex/LumivexExport.h"

class ImgOpenCV;

// An edge detector: the edges of a one-channel image, optionally kept only
// under a mask, in an image that the detector owns and overwrites on its next
// call (null when a check fails). Both calculate forms forward to getEdges.
class LUMIVEX_EXPORT iEdge : public iUnaryOperationG<ImgOpenCV, ImgOpenCV>,
                             public iBinaryOperationG<ImgOpenCV, ImgOpenCV, ImgOpenCV>
{
public:
    ~iEdge() override = default;

    using iUnaryOperationG<ImgOpenCV, ImgOpenCV>::calculate;
    using iBinaryOperationG<ImgOpenCV, ImgOpenCV, ImgOpenCV>::calculate;

    virtual int getThreshold() const = 0;
    virtual void setThreshold(int threshold) = 0;
    virtual ImgOpenCV* getEdges(ImgOpenCV* input, ImgOpenCV* mask) = 0;
};
