/*
 * Declares the plain holder of the two image paths, which owns its strings.
 */
#pragma once

#include "carvanta/CarvantaExport.h"
#include "carvanta/CoreModels/iRecognitionInput.h"

class CARVANTA_EXPORT RecognitionInput : public iRecognitionInput
{
public:
    RecognitionInput();
    /* Reads through the interface, so any implementation can be the source. */
    explicit RecognitionInput(iRecognitionInput* other);
    ~RecognitionInput() override;

    void setPath1(QString path) override;
    QString getPath1() override;
    void setPath2(QString path) override;
    QString getPath2() override;

private:
    QString path1;
    QString path2;
};
