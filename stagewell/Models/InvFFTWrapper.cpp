/*
 * Feeds three images from the Result to an inverse transform that the step creates for itself, and
 * stores the image that comes back through an output pointer.
 */
#include "stagewell/Models/InvFFTWrapper.h"

#include "lumivex/Data/ImgOpenCV.h"

InvFFTWrapper::InvFFTWrapper(QString referenceKey, QString magnitudeKey, QString phaseKey, QString outKey)
    : UnitWrapper<InvFFT>(new InvFFT, "anonymousWrapperId"), referenceKey(referenceKey), magnitudeKey(magnitudeKey),
      phaseKey(phaseKey), outKey(outKey)
{
    setID("InvFFTWrapper");
}

InvFFTWrapper::~InvFFTWrapper() = default;

void InvFFTWrapper::unitBody()
{
    ImgOpenCV* inputs[3];
    // The order of the keys matters: the indices below rely on reference, magnitude, phase.
    if (!readImages({referenceKey, magnitudeKey, phaseKey}, inputs)) {
        return;
    }
    ImgOpenCV* output = nullptr;
    unit->compute(inputs[0], inputs[1], inputs[2], &output);
    // The output is stored only when the unit reported status zero.
    if (!mapNonZeroStatus(unit)) {
        storeToResult(outKey, output);
    }
}
