#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/Unit.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Patterns/iCheckPattern.h"

#include <QString>

#include <vector>

class iPattern;

// Learns a pattern through a pattern statistic it does not own and checks
// images against it: an image is similar when every entry is. Its interface
// has no getUnit, so the class stands on Unit rather than the unit frame.
// It checks no input and works whatever its own status; failures of the
// statistic are forwarded with its status and message.
class LUMIVEX_EXPORT CheckPattern : public Unit, public iCheckPattern
{
    INSTANCE_COUNTED

public:
    explicit CheckPattern(iPattern* pattern);
    ~CheckPattern() override;
    CheckPattern(const CheckPattern&) = delete;
    CheckPattern& operator=(const CheckPattern&) = delete;

    // Starts from a new storage every time; more limits than entries fail,
    // fewer leave the later limits at 0.
    bool createPattern(ImgOpenCV* image, std::vector<double> limits) override;
    // The unit owns the given storage from now on.
    bool loadPattern(PatternDataStorage* storage) override;
    bool isSimilar(ImgOpenCV* image, bool** similar) override;

    double addResult(double a, double b);

private:
    // The statistic's status and message behind the prefix.
    void forwardFailure(const QString& prefix);

    iPattern* pattern;
    PatternDataStorage* storage;
    bool similar;
};
