/*
 * Maps image indexes and image numbers to the two images of a call, and an image to its path.
 */
#include "carvanta/CoreModels/AnalysedImage.h"

#include "carvanta/CoreModels/RecognitionInput.h"

AnalysedImage::Number AnalysedImage::fromIndex(int imageIndex)
{
    return imageIndex == 0 ? First : Second;
}

AnalysedImage::Number AnalysedImage::fromNumber(int imgNum)
{
    return imgNum == First ? First : Second;
}

// fromNumber turns 7 into Second, so only this check tells an unknown number apart.
bool AnalysedImage::isKnownNumber(int imgNum)
{
    return imgNum == First || imgNum == Second;
}

QString AnalysedImage::pathIn(RecognitionInput* input, Number image)
{
    return image == First ? input->getPath1() : input->getPath2();
}
