/*
 * Teaches a pattern or checks an image against it through a CheckPattern unit, depending on the
 * teach state. wrapperBody reads its inputs first, gives up if a read failed, hands a distribution
 * pattern its thresholds and colours, and then stores a pointer to the verdict. After teaching,
 * that pointer refers to a member of this step, so the step must outlive those who read it.
 */
#include "stagewell/Models/CheckPatternWrapper.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Patterns/CheckPattern.h"
#include "lumivex/Patterns/ColorStability.h"
#include "lumivex/Patterns/DistributionStability.h"

CheckPatternWrapper::CheckPatternWrapper(iPattern* patternUnit)
    : CheckPatternWrapper(patternUnit, "PatternInput", "PatternLimitInput", "PatternColorInput",
                          "PatternColorThresholdInput", "PatternOutput")
{
}

CheckPatternWrapper::CheckPatternWrapper(iPattern* patternUnit, QString imageKey, QString limitKey,
                                         QString colorKey, QString colorThresholdKey, QString outKey)
    : patternUnit(nullptr), checkUnit(nullptr), outKey(outKey),
      inputKeys{imageKey, limitKey, colorKey, colorThresholdKey}, inputFlags{true, true, true, true},
      alwaysTrue(true)
{
    init(patternUnit);
}

CheckPatternWrapper::~CheckPatternWrapper()
{
    delete checkUnit;
}

void CheckPatternWrapper::init(iPattern* patternUnit)
{
    setID("CheckPatternWrapper");
    alwaysTrue = true;
    this->patternUnit = patternUnit;
    checkUnit = new CheckPattern(patternUnit);
    // A colour pattern takes no colour inputs, and clearing the flags keeps their absence from
    // becoming an error in wrapperBody. Other patterns must find all four inputs in the Result.
    if (dynamic_cast<ColorStability*>(patternUnit) != nullptr) {
        inputFlags[ColorInput] = false;
        inputFlags[ColorThresholdInput] = false;
    }
}

void CheckPatternWrapper::wrapperBody()
{
    // Without a pattern the check unit has nothing to call.
    if (refuseMissing(patternUnit, missingOperationArithemtic)) {
        return;
    }
    ImgOpenCV* image = getPortData<ImgOpenCV>(inputKeys[ImageInput], true);
    auto* limits = getPortData<std::vector<double>>(inputKeys[LimitInput], true);
    auto* colours = inputFlags[ColorInput] ? getPortData<Colours>(inputKeys[ColorInput], true) : nullptr;
    auto* thresholds =
        inputFlags[ColorThresholdInput] ? getPortData<Colours>(inputKeys[ColorThresholdInput], true) : nullptr;
    // A required read that gives NULL also sets the error status, so past this point limits can be
    // dereferenced. The reads do not stop at the first failure; each further one sets the status
    // and message again.
    if (!statusIsClear()) {
        return;
    }
    handOverColours(colours, thresholds);
    bool* verdict = teachOrCheck(image, *limits);
    // A failure of the check unit passes its status on, whatever it is.
    if (verdict == nullptr) {
        setErrorFromUnit(checkUnit->getStatus(), checkUnit);
        return;
    }
    storeToResult(outKey, verdict);
}

void CheckPatternWrapper::handOverColours(const Colours* colours, const Colours* thresholds)
{
    auto* distribution = dynamic_cast<DistributionStability*>(patternUnit);
    if (distribution == nullptr) {
        return;
    }
    // Thresholds first: they are compared with the colours of the run
    // before. A refusal stays the pattern's own and the run goes on.
    if (thresholds != nullptr) {
        distribution->setThresholds(*thresholds);
    }
    if (colours != nullptr) {
        distribution->appendColors(*colours);
    }
}

bool* CheckPatternWrapper::teachOrCheck(ImgOpenCV* image, const std::vector<double>& limits)
{
    if (getTeachState() == 0) {
        // Teaching yields no verdict of its own, so success is shown by a pointer to alwaysTrue.
        // It is a member because the Result keeps the pointer after this call.
        return checkUnit->createPattern(image, limits) ? &alwaysTrue : nullptr;
    }
    bool* verdict = nullptr;
    // The return value tells whether the check worked, and the bool behind verdict how it came
    // out. Mixing the two would turn a negative verdict into a failure status.
    return checkUnit->isSimilar(image, &verdict) ? verdict : nullptr;
}
