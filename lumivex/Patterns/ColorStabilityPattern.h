#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Patterns/PatternData.h"

// One channel of a colour-stability pattern: its learnt average colour.
class LUMIVEX_EXPORT ColorStabilityPattern : public PatternData
{
    INSTANCE_COUNTED

public:
    ColorStabilityPattern();
    ~ColorStabilityPattern() override;

    void setAvgColor(double avgColor);
    double getAvgColor();

private:
    double avgColor;
};
