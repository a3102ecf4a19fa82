#pragma once

#include "carvanta/CarvantaExport.h"

#include <QString>

class RecognitionInput;

// Which of a call's two images is analysed. The analysis decides it once per
// image from its image index and passes it on as the image's number: the
// Result carries it under "ImgNum", and CreateImageOutput takes the path of
// that image by it.
namespace AnalysedImage
{
enum Number : int
{
    First = 1,
    Second = 2
};

// The analysis's image index: 0 is the first image, any other the second.
CARVANTA_EXPORT Number fromIndex(int imageIndex);
// An image number as the image result reads it: 1 is the first image, any
// other the second.
CARVANTA_EXPORT Number fromNumber(int imgNum);
CARVANTA_EXPORT bool isKnownNumber(int imgNum);
CARVANTA_EXPORT QString pathIn(RecognitionInput* input, Number image);
}
