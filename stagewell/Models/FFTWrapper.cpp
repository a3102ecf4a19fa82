/*
 * Fetches the input image, runs the step's own FFT on it and stores the two results; a failed
 * fetch or a non-zero unit status ends the run before either is stored.
 */
#include "stagewell/Models/FFTWrapper.h"

#include "lumivex/Data/ImgOpenCV.h"

FFTWrapper::FFTWrapper(QString inKey, QString magnitudeKey, QString phaseKey)
    : UnitWrapper<FFT>(new FFT, "anonymousWrapperId"), inKey(inKey), magnitudeKey(magnitudeKey), phaseKey(phaseKey)
{
    setID("FFTWrapper");
}

FFTWrapper::~FFTWrapper() = default;

void FFTWrapper::unitBody()
{
    ImgOpenCV* input = getPortData<ImgOpenCV>(inKey, true);
    if (!statusIsClear()) {
        return;
    }
    // compute() hands its two results back through these pointers.
    ImgOpenCV* magnitude = nullptr;
    ImgOpenCV* phase = nullptr;
    unit->compute(input, &magnitude, &phase);
    if (mapNonZeroStatus(unit)) {
        return;
    }
    storeToResult(magnitudeKey, magnitude);
    storeToResult(phaseKey, phase);
}
