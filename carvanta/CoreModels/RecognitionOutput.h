#pragma once

#include "carvanta/CarvantaExport.h"
#include "carvanta/CoreModels/iRecognitionOutput.h"

// Holds its own deep copies of the two image results; callers keep what
// they hand in.
class CARVANTA_EXPORT RecognitionOutput : public iRecognitionOutput
{
public:
    RecognitionOutput();
    explicit RecognitionOutput(iRecognitionOutput* other);
    ~RecognitionOutput() override;
    RecognitionOutput(const RecognitionOutput&) = delete;
    RecognitionOutput& operator=(const RecognitionOutput&) = delete;

    void setImage1(iImageOutput* image) override;
    iImageOutput* getImage1() override;
    void setImage2(iImageOutput* image) override;
    iImageOutput* getImage2() override;

private:
    // Copies before it frees, so handing in the held image itself is safe.
    static void replace(iImageOutput*& held, iImageOutput* image);

    iImageOutput* image1;
    iImageOutput* image2;
};
