#pragma once

#include "carvanta/CarvantaExport.h"
#include "lumivex/Base/Unit.h"

class FindPointData;
class ImgOpenCV;

// A point finder: a unit with one search over an image. The returned record
// belongs to the finder and is refilled by its next search.
class CARVANTA_EXPORT iPointFind : public Unit
{
public:
    virtual FindPointData* findPoint(ImgOpenCV* image) = 0;
};
