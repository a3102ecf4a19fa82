#include "carvanta/CoreModels/OCR.h"
#include "samples/OverlayImageMaker.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <string>

namespace
{
const int cellX = 5;
const int cellY = 3;

cv::Mat blank(int cols = 40, int rows = 20)
{
    return cv::Mat::zeros(rows, cols, CV_8UC1);
}

// Sets the digit samples of the cell at (x, y) from 15 characters in sample
// order; '1' is white.
void drawSamples(cv::Mat& image, int x, int y, const std::string& samples)
{
    for (int k = 0; k < 15; ++k) {
        if (samples[k] == '1') {
            image.at<uchar>(y + 2 * (k / 3), x + 3 * (k % 3)) = 255;
        }
    }
}

cv::Mat cellWith(const std::string& samples)
{
    cv::Mat image = blank();
    drawSamples(image, cellX, cellY, samples);
    return image;
}

// The lowest digit that agrees with the most samples, or -1 for a blank cell.
int nearestDigit(int pattern)
{
    if (pattern == 0) {
        return -1;
    }
    int best = -1;
    int bestScore = -1;
    for (int d = 0; d < 10; ++d) {
        int score = 0;
        for (int k = 0; k < 15; ++k) {
            score += (((pattern >> k) & 1) != 0) == OCR::numbers[d][k];
        }
        if (score > bestScore) {
            best = d;
            bestScore = score;
        }
    }
    return best;
}
}

TEST(OCR, NumbersTableHoldsTheOverlayFontDigitByDigit)
{
    const int setSamples[10] = {8, 6, 7, 5, 5, 7, 7, 6, 7, 7};
    for (int d = 0; d < 10; ++d) {
        cv::Mat image = blank();
        OverlayImageMaker::drawText(image, cellX, cellY, std::to_string(d));
        bool cells[15];
        OCR::fillMap(&image, cellX, cellY, cells);
        int count = 0;
        for (int k = 0; k < 15; ++k) {
            EXPECT_EQ(OCR::numbers[d][k], cells[k]) << "digit " << d << " sample " << k;
            count += OCR::numbers[d][k];
        }
        EXPECT_EQ(count, setSamples[d]) << "digit " << d;
        EXPECT_EQ(OCR::getNumber(&image, cellX, cellY), d);
        EXPECT_EQ(OCR::getChar(&image, cellX, cellY), '0' + d);
    }
}

TEST(OCR, EverySamplePatternReadsAsTheLowestNearestDigit)
{
    cv::Mat image = blank();
    for (int pattern = 0; pattern < (1 << 15); ++pattern) {
        image.setTo(0);
        for (int k = 0; k < 15; ++k) {
            if ((pattern >> k) & 1) {
                image.at<uchar>(cellY + 2 * (k / 3), cellX + 3 * (k % 3)) = 255;
            }
        }
        ASSERT_EQ(OCR::getNumber(&image, cellX, cellY), nearestDigit(pattern)) << "pattern " << pattern;
    }
}

TEST(OCR, EqualScoresGoToTheLowerDigit)
{
    // A 5 without its sample 3 agrees with 3 and 5 in 14 samples each.
    cv::Mat image = cellWith("110000110000110");
    EXPECT_EQ(OCR::getNumber(&image, cellX, cellY), 3);
    // A 7 without its sample 2 agrees with 1 and 7 in 14 samples each.
    image = cellWith("110000010010010");
    EXPECT_EQ(OCR::getChar(&image, cellX, cellY), '1');
    // One flipped sample of an 8 still reads 8: no other digit scores 14.
    image = cellWith("010101010101011");
    EXPECT_EQ(OCR::getNumber(&image, cellX, cellY), 8);
}

TEST(OCR, OnlyPixelsOfExactly255AreSet)
{
    cv::Mat image = blank();
    OverlayImageMaker::drawText(image, cellX, cellY, "8");
    image.setTo(254, image == 255);
    EXPECT_EQ(OCR::getNumber(&image, cellX, cellY), -1);
    EXPECT_EQ(OCR::getChar(&image, cellX, cellY), '-');
    EXPECT_FALSE(OCR::isSet(&image, cellX, cellY, 3, 0));
    image.at<uchar>(cellY, cellX + 3) = 255;
    EXPECT_TRUE(OCR::isSet(&image, cellX, cellY, 3, 0));
}

TEST(OCR, ASingleSampleReadsAsSomeDigit)
{
    for (int k = 0; k < 15; ++k) {
        std::string samples(15, '0');
        samples[k] = '1';
        cv::Mat image = cellWith(samples);
        const char c = OCR::getChar(&image, cellX, cellY);
        EXPECT_TRUE(c >= '0' && c <= '9') << "sample " << k << " read as " << c;
    }
}

TEST(OCR, CommaPixelWinsOverEverythingElse)
{
    cv::Mat image = blank();
    OverlayImageMaker::drawText(image, cellX, cellY, "8.");
    image.at<uchar>(cellY + 10, cellX) = 255;
    EXPECT_TRUE(OCR::isComma(&image, cellX, cellY));
    EXPECT_EQ(OCR::getChar(&image, cellX, cellY), ',');

    image = blank();
    OverlayImageMaker::drawText(image, cellX, cellY, ",");
    EXPECT_EQ(OCR::getChar(&image, cellX, cellY), ',');
    EXPECT_FALSE(OCR::isDot(&image, cellX, cellY));
}

TEST(OCR, DotIsTheExactBlockWhateverTheDigitSamplesScore)
{
    cv::Mat image = blank();
    OverlayImageMaker::drawText(image, cellX, cellY, ".");
    EXPECT_TRUE(OCR::isDot(&image, cellX, cellY));
    EXPECT_EQ(OCR::getChar(&image, cellX, cellY), '.');
    // Samples outside the block's pixels do not matter.
    drawSamples(image, cellX, cellY, "111000000001111");
    EXPECT_NE(OCR::getNumber(&image, cellX, cellY), -1);
    EXPECT_EQ(OCR::getChar(&image, cellX, cellY), '.');

    // Any pixel of the block that disagrees makes it no dot.
    const cv::Point breaks[] = {{0, 5}, {1, 5}, {2, 5}, {0, 6}, {1, 7}, {2, 8}};
    for (const cv::Point& p : breaks) {
        cv::Mat broken = blank();
        OverlayImageMaker::drawText(broken, cellX, cellY, ".");
        broken.at<uchar>(cellY + p.y, cellX + p.x) ^= 255;
        EXPECT_FALSE(OCR::isDot(&broken, cellX, cellY)) << p;
        EXPECT_NE(OCR::getChar(&broken, cellX, cellY), '.') << p;
    }
}

TEST(OCR, BlankCellReadsAsStopMarkAndEmptyText)
{
    cv::Mat image = blank();
    EXPECT_EQ(OCR::getNumber(&image, cellX, cellY), -1);
    EXPECT_EQ(OCR::getChar(&image, cellX, cellY), '-');
    EXPECT_EQ(OCR::getString(&image, cellX, cellY), "");
}

TEST(OCR, TextAdvancesEightPerDigitAndFourPerMarkUntilABlankCell)
{
    cv::Mat image = blank(120);
    OverlayImageMaker::drawText(image, cellX, cellY, "12.5,60");
    OverlayImageMaker::drawText(image, cellX + 68, cellY, "9");
    EXPECT_EQ(OCR::getString(&image, cellX, cellY), "12.5,60");
    // Read from the second cell on: the reader starts wherever it is told.
    EXPECT_EQ(OCR::getString(&image, cellX + 8, cellY), "2.5,60");
    EXPECT_EQ(OCR::getString(&image, cellX + 68, cellY), "9");
}

TEST(OCR, LabelOfTheOverlayOccupiesCellsAt679And687And691)
{
    cv::Mat image = OverlayImageMaker().image();
    EXPECT_EQ(OCR::getChar(&image, 679, 145), '8');
    EXPECT_EQ(OCR::getChar(&image, 687, 145), '.');
    EXPECT_EQ(OCR::getChar(&image, 691, 145), '3');
    EXPECT_EQ(OCR::getChar(&image, 699, 145), '-');
    EXPECT_EQ(OCR::getString(&image, 679, 145), "8.3");
}

TEST(OCR, TextStopsAfterTheLastCellThatStartsLeftOfTheRightEdge)
{
    // Cells at 0, 8, 16, 24, 32 and 40.
    cv::Mat wide = blank(60);
    OverlayImageMaker::drawText(wide, 0, 0, "123456");
    cv::Mat forty = wide(cv::Rect(0, 0, 40, 20));
    EXPECT_EQ(OCR::getString(&forty, 0, 0), "12345");
    // One column more and the sixth cell starts inside: it is read from what
    // lies inside, its first sample column.
    cv::Mat fortyOne = wide(cv::Rect(0, 0, 41, 20));
    const QString text = OCR::getString(&fortyOne, 0, 0);
    ASSERT_EQ(text.size(), 6);
    EXPECT_TRUE(text.startsWith("12345"));
    EXPECT_TRUE(text[5].isDigit());
}

// The samples of a cell near the right or bottom edge lie outside the
// matrix. Views into a larger white image show whether the reader left its
// matrix: everything beyond the views' edges is 255.
TEST(OCR, SamplesOutsideTheImageCountAsNotSet)
{
    cv::Mat surround(40, 60, CV_8UC1, cv::Scalar(255));

    // Bottom edge: the comma pixel (0, 10) lies below a view of 9 rows.
    cv::Mat low = surround(cv::Rect(0, 0, 20, 9));
    low.setTo(0);
    OverlayImageMaker::drawText(low, 0, 0, "8");
    EXPECT_FALSE(OCR::isComma(&low, 0, 0));
    EXPECT_EQ(OCR::getChar(&low, 0, 0), '8');
    EXPECT_EQ(OCR::getString(&low, 0, 0), "8");

    // Right edge: a cell starting in one of the last six columns.
    cv::Mat narrow = surround(cv::Rect(0, 20, 16, 12));
    narrow.setTo(0);
    bool cells[15];
    OCR::fillMap(&narrow, 14, 0, cells);
    for (bool cell : cells) {
        EXPECT_FALSE(cell);
    }
    EXPECT_EQ(OCR::getChar(&narrow, 14, 0), '-');
    EXPECT_FALSE(OCR::isDot(&narrow, 14, 0));
    EXPECT_FALSE(OCR::isSet(&narrow, 15, 0, 1, 0));
    EXPECT_FALSE(OCR::isSet(&narrow, 0, 0, -1, 0));
    EXPECT_FALSE(OCR::isSet(&narrow, 0, 0, 0, 12));

    OverlayImageMaker::drawText(narrow, 8, 0, "8");
    EXPECT_EQ(OCR::getString(&narrow, 8, 0), "8");
}
