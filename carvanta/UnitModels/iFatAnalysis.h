#pragma once

#include "carvanta/CarvantaExport.h"

class iRecognitionInput;
class iRecognitionOutput;

// An analysis of the two images of one recognition call.
class CARVANTA_EXPORT iFatAnalysis
{
public:
    virtual ~iFatAnalysis() = default;
    // Keeps its own copy; the caller keeps the input.
    virtual void setInput(iRecognitionInput* input) = 0;
    // True when both images were analysed.
    virtual bool compute() = 0;
    // The results of the last compute, owned by the analysis; NULL before.
    virtual iRecognitionOutput* getOutput() = 0;
};
