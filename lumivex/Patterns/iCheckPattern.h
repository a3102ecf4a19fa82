#pragma once

#include "lumivex/LumivexExport.h"

#include <vector>

class ImgOpenCV;
class PatternDataStorage;

// A check unit that learns a pattern from a reference image with one limit
// per entry and tells whether later images still match it.
class LUMIVEX_EXPORT iCheckPattern
{
public:
    virtual ~iCheckPattern() = default;
    virtual bool createPattern(ImgOpenCV* image, std::vector<double> limits) = 0;
    virtual bool loadPattern(PatternDataStorage* storage) = 0;
    // The caller receives the address of the unit's verdict through similar.
    virtual bool isSimilar(ImgOpenCV* image, bool** similar) = 0;
};
