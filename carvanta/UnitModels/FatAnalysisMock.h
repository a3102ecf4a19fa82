#pragma once

#include "carvanta/CarvantaExport.h"
#include "carvanta/UnitModels/iFatAnalysis.h"

#include <memory>

class RecognitionInput;
class RecognitionOutput;

// A stand-in for the analysis that measures nothing, for exercising a host
// without it: it checks that both image files can be read and returns fixed
// points made from their sizes. Not counted.
class CARVANTA_EXPORT FatAnalysisMock : public iFatAnalysis
{
public:
    FatAnalysisMock();
    ~FatAnalysisMock() override;
    FatAnalysisMock(const FatAnalysisMock&) = delete;
    FatAnalysisMock& operator=(const FatAnalysisMock&) = delete;

    void setInput(iRecognitionInput* input) override;
    // False, with the output of an earlier call left in place, when either
    // file cannot be read as an image.
    bool compute() override;
    // The output of the last successful compute; NULL before.
    iRecognitionOutput* getOutput() override;

private:
    std::unique_ptr<RecognitionInput> input;
    std::unique_ptr<RecognitionOutput> output;
};
