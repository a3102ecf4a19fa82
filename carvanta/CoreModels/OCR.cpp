/*
 * Turns overlay pixels into text by walking cells from left to right. Each cell is tested for a
 * comma, then for a dot, and only then matched against the digit samples; the kind found decides
 * how far the walk moves. Every pixel is read through one bounds-checked test, and no state is
 * kept between calls.
 */
#include "carvanta/CoreModels/OCR.h"

namespace
{
const int digitCount = 10;
const int sampleCount = 15;
const int gridColumns = 3;
const int sampleColumnStep = 3;
const int sampleRowStep = 2;
// Lies below the digit samples, which end at row y + 8.
const int commaRow = 10;
const int digitAdvance = 8;
const int markAdvance = 4;

// The dot block: rows y + 5 to y + 8, columns x to x + 2.
const int dotFirstRow = 5;
// The unset first row and last column must match too, so only a block two wide and three high
// passes.
const bool dotPattern[4][3] = {{false, false, false}, {true, true, false}, {true, true, false}, {true, true, false}};
}

const bool OCR::numbers[10][15] = {
    {0, 1, 0, 1, 0, 1, 1, 0, 1, 1, 0, 1, 0, 1, 0}, // 0
    {1, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0}, // 1
    {0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 1, 1}, // 2
    {1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0}, // 3
    {0, 1, 0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0}, // 4
    {1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0}, // 5
    {0, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0}, // 6
    {1, 1, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0}, // 7
    {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0}, // 8
    {0, 1, 0, 1, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 0}, // 9
};

OCR::OCR() = default;

OCR::~OCR() = default;

bool OCR::pixelSet(const cv::Mat* image, int column, int row)
{
    if (column < 0 || row < 0 || column >= image->cols || row >= image->rows) {
        return false;
    }
    // Reads one byte per column, so the matrix must hold a single 8-bit channel.
    return image->ptr<uchar>(row)[column] == 255;
}

bool OCR::isComma(cv::Mat* image, int x, int y)
{
    return pixelSet(image, x, y + commaRow);
}

bool OCR::isDot(cv::Mat* image, int x, int y)
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            if (pixelSet(image, x + c, y + dotFirstRow + r) != dotPattern[r][c]) {
                return false;
            }
        }
    }
    return true;
}

void OCR::fillMap(cv::Mat* image, int x, int y, bool* cells)
{
    for (int k = 0; k < sampleCount; ++k) {
        // Sample 7 falls in grid row 2, column 1, which is the pixel (x + 3, y + 4).
        const int r = k / gridColumns;
        const int c = k % gridColumns;
        cells[k] = pixelSet(image, x + sampleColumnStep * c, y + sampleRowStep * r);
    }
}

int OCR::getNumber(cv::Mat* image, int x, int y)
{
    bool cells[sampleCount];
    fillMap(image, x, y, cells);
    bool anySet = false;
    for (bool cell : cells) {
        anySet = anySet || cell;
    }
    // Without this test a blank cell would match digit 3 in ten of 15 samples and read as "3".
    if (!anySet) {
        return -1;
    }
    int best = -1;
    int bestScore = -1;
    for (int d = 0; d < digitCount; ++d) {
        int score = 0;
        for (int k = 0; k < sampleCount; ++k) {
            // Unset samples count as much as set ones: a perfect 8 scores 12 against 0 and 15
            // against 8.
            score += cells[k] == numbers[d][k] ? 1 : 0;
        }
        // Strictly greater: on equal scores the lower digit keeps the place.
        if (score > bestScore) {
            best = d;
            bestScore = score;
        }
        if (score == sampleCount) {
            break;
        }
    }
    return best;
}

char OCR::getChar(cv::Mat* image, int x, int y)
{
    if (pixelSet(image, x, y + commaRow)) {
        return ',';
    }
    // Must come before the digit match: a dot sets the samples at rows y + 6 and y + 8, so it
    // would be taken for a digit.
    if (isDot(image, x, y)) {
        return '.';
    }
    const int digit = getNumber(image, x, y);
    if (digit >= 0) {
        return static_cast<char>('0' + digit);
    }
    return '-';
}

QString OCR::getString(cv::Mat* image, int x, int y)
{
    QString text;
    // The first cell is read even when x is past the right edge; it holds no set pixel there, so
    // the text is empty. For "12,5" the cells start at x, x + 8, x + 16 and x + 20.
    do {
        const char c = getChar(image, x, y);
        if (c == ',' || c == '.') {
            text += QChar(c);
            x += markAdvance;
        } else if (c == '-') {
            break;
        } else {
            text += QChar(c);
            x += digitAdvance;
        }
    } while (x < image->cols);
    return text;
}

bool OCR::isSet(cv::Mat* image, int x, int y, int dx, int dy)
{
    return pixelSet(image, x + dx, y + dy);
}
