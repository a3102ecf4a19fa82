/*
 * Owns two image results and replaces each with a fresh copy when set. A getter returns the held
 * object itself, null until set, and that pointer dangles once the same image is set again.
 */
#include "carvanta/CoreModels/RecognitionOutput.h"

#include "carvanta/CoreModels/ImageOutput.h"

RecognitionOutput::RecognitionOutput() : image1(nullptr), image2(nullptr) {}

// Both images of the source must be present, since each is dereferenced to copy it.
RecognitionOutput::RecognitionOutput(iRecognitionOutput* other)
    : image1(new ImageOutput(other->getImage1())), image2(new ImageOutput(other->getImage2()))
{
}

RecognitionOutput::~RecognitionOutput()
{
    delete image1;
    delete image2;
}

void RecognitionOutput::replace(iImageOutput*& held, iImageOutput* image)
{
    // If copying throws, the held image is still in place.
    iImageOutput* copy = new ImageOutput(image);
    delete held;
    held = copy;
}

void RecognitionOutput::setImage1(iImageOutput* image)
{
    replace(image1, image);
}

iImageOutput* RecognitionOutput::getImage1()
{
    return image1;
}

void RecognitionOutput::setImage2(iImageOutput* image)
{
    replace(image2, image);
}

iImageOutput* RecognitionOutput::getImage2()
{
    return image2;
}
