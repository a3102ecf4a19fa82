#pragma once

#include "carvanta/CarvantaExport.h"
#include "lumivex/Base/InstanceCounting.h"

#include <QString>

#include <opencv2/core/mat.hpp>

// Reads the overlay text of a binary image: digits, ',' and '.', one cell
// after the other to the right from the cell at (x, y). A digit cell is
// sampled in a grid of 3 columns by 5 rows, every third column and every
// second row; a sample is set when its pixel is exactly 255.
class CARVANTA_EXPORT OCR
{
    INSTANCE_COUNTED

public:
    // The digit samples of 0 to 9, grid rows top first, columns left first.
    static const bool numbers[10][15];

    OCR();
    virtual ~OCR();

    static bool isComma(cv::Mat* image, int x, int y);
    static bool isDot(cv::Mat* image, int x, int y);
    // Writes the 15 digit samples into cells[0..14].
    static void fillMap(cv::Mat* image, int x, int y, bool* cells);
    // The best-matching digit, or -1 when no sample is set.
    static int getNumber(cv::Mat* image, int x, int y);
    // ',', '.', '0'..'9', or '-' for a cell that holds none of them.
    static char getChar(cv::Mat* image, int x, int y);
    static QString getString(cv::Mat* image, int x, int y);
    static bool isSet(cv::Mat* image, int x, int y, int dx, int dy);

private:
    // Pixels outside the image count as not set, so cells near the right or
    // bottom edge are read without leaving the matrix.
    static bool pixelSet(const cv::Mat* image, int column, int row);
};
