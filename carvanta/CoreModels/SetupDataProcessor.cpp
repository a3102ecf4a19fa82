#include "carvanta/CoreModels/SetupDataProcessor.h"

#include "carvanta/CoreModels/OCR.h"
#include "lumivex/Data/ImgOpenCV.h"

namespace
{
// Not a number, the empty text included, reads as 0.0; '.' is the decimal point.
double readValue(cv::Mat* matrix, int x, int y, int maxLength = -1)
{
    return OCR::getString(matrix, x, y).left(maxLength).toDouble();
}
}

SetupDataProcessor::SetupDataProcessor() = default;

SetupDataProcessor::~SetupDataProcessor() = default;

SetupData* SetupDataProcessor::calculate(ImgOpenCV* image)
{
    cv::Mat* matrix = image->getData();
    // Only the first three characters of the first value count.
    setupData.value1 = readValue(matrix, 677, 127, 3);
    setupData.value2 = readValue(matrix, 679, 145);
    setupData.value3 = readValue(matrix, 680, 163);
    setupData.value4 = readValue(matrix, 688, 199);
    return &setupData;
}
