/*
 * Checks an image in two stages, size first and label second, and keeps the outcome in the unit's
 * result field.
 */
#include "carvanta/CoreModels/CheckImage.h"

#include "carvanta/CoreModels/CarvantaStatus.h"
#include "carvanta/CoreModels/OCR.h"
#include "lumivex/Data/ImgOpenCV.h"

namespace
{
const int expectedCols = 800;
const int expectedRows = 600;
const int labelX = 679;
const int labelY = 145;
const char* const expectedLabel = "8.3";
}

CheckImage::CheckImage() = default;

CheckImage::~CheckImage() = default;

int* CheckImage::check(ImgOpenCV* image)
{
    cv::Mat* matrix = image->getData();
    // The label is read at a fixed pixel position, which fits only an 800 x 600 image, so the size
    // must match first.
    if (matrix->cols != expectedCols || matrix->rows != expectedRows) {
        result = Carvanta::Status::StatusWrongSize;
    } else if (OCR::getString(matrix, labelX, labelY) == expectedLabel) {
        result = Carvanta::Status::StatusOk;
    } else {
        result = Carvanta::Status::StatusLabelMismatch;
    }
    return &result;
}
