/*
 * Analyses the two images of one request and gathers their results in one output. setInput comes
 * before compute, which starts a fresh output each time and stops at the first failure, so image 2
 * is not tried after image 1 fails.
 */
#include "carvanta/UnitModels/FatAnalysis.h"

#include "carvanta/CoreModels/ImageOutput.h"
#include "carvanta/CoreModels/RecognitionInput.h"
#include "carvanta/CoreModels/RecognitionOutput.h"
#include "carvanta/UnitModels/AnalysisPipeline.h"

FatAnalysis::FatAnalysis() : pipeline(new AnalysisPipeline) {}

FatAnalysis::~FatAnalysis() = default;

void FatAnalysis::setInput(iRecognitionInput* input)
{
    this->input.reset();
    this->input.reset(new RecognitionInput(input));
}

bool FatAnalysis::compute()
{
    output.reset();
    output.reset(new RecognitionOutput);
    // Without input there is no file to analyse: image 1 fails.
    if (input == nullptr) {
        return false;
    }
    return analyse(0, &RecognitionOutput::setImage1) && analyse(1, &RecognitionOutput::setImage2);
}

// Ownership stays here: the next compute deletes this object.
iRecognitionOutput* FatAnalysis::getOutput()
{
    return output.get();
}

bool FatAnalysis::analyse(int imageIndex, void (RecognitionOutput::*keep)(iImageOutput*))
{
    const std::unique_ptr<ImageOutput> image(pipeline->execute(input.get(), imageIndex));
    if (!pipeline->isStatusOk()) {
        return false;
    }
    (output.get()->*keep)(image.get());
    return true;
}
