#pragma once

#include "lumivex/Interfaces/iBinaryOperationG.h"
#include "lumivex/LumivexExport.h"

class ImgOpenCV;

// A picture of a data object: a copy of an image with the data marked on
// it, for a host to show or save. The picture belongs to the presenter and
// is overwritten by its next call.
template <class T>
class LUMIVEX_EXPORT iDataPresenter : public iBinaryOperationG<ImgOpenCV, T, ImgOpenCV>
{
public:
    ~iDataPresenter() override = default;
    virtual ImgOpenCV* presentData(ImgOpenCV* image, T* data) = 0;
};
