#pragma once

#include "carvanta/CarvantaExport.h"
#include "carvanta/UnitModels/iFatAnalysis.h"

#include <memory>

class AnalysisPipeline;
class iImageOutput;
class RecognitionInput;
class RecognitionOutput;

// Analyses image 1 and then image 2 of its input with one pipeline and
// keeps both image results. Not counted.
class CARVANTA_EXPORT FatAnalysis : public iFatAnalysis
{
public:
    FatAnalysis();
    ~FatAnalysis() override;
    FatAnalysis(const FatAnalysis&) = delete;
    FatAnalysis& operator=(const FatAnalysis&) = delete;

    void setInput(iRecognitionInput* input) override;
    // Stops at the first image whose runs failed: false then, and the
    // output holds the images analysed before it.
    bool compute() override;
    iRecognitionOutput* getOutput() override;

private:
    // False when the image's runs failed; else its result is kept.
    bool analyse(int imageIndex, void (RecognitionOutput::*keep)(iImageOutput*));

    std::unique_ptr<RecognitionInput> input;
    std::unique_ptr<RecognitionOutput> output;
    std::unique_ptr<AnalysisPipeline> pipeline;
};
