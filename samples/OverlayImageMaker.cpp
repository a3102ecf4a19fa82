/*
 * Draws short number texts as sparse white samples in fixed cells, either on a fresh black image
 * or over one the caller supplies. The setters store their values and return the maker; characters
 * are first checked when they are drawn. image() and writePng() both end in drawOverlay(), which
 * hands each stored text to the static drawText(). That method walks along the row, clears each
 * cell before drawing in it and clips at the borders, so a cell outside the image is no error.
 */
#include "samples/OverlayImageMaker.h"

#include <opencv2/imgcodecs.hpp>

#include <cstdio>
#include <stdexcept>

namespace
{
// A digit's samples lie at columns 0, 3 and 6 of its cell, so an advance of 8 leaves one blank
// column before the next cell. The 11 rows of a cell take in digit rows 0 to 8 and the comma's
// sample on row 10.
const int digitAdvance = 8;
const int markAdvance = 4;
const int cellRows = 11;

// Grid rows of three samples, top first; '1' marks a white sample. A sample
// of grid row r and column c lies at (x + 3c, y + 2r).
const char* const digitRows[10][5] = {
    {"010", "101", "101", "101", "010"}, {"110", "010", "010", "010", "010"}, {"010", "001", "010", "010", "111"},
    {"110", "000", "010", "000", "110"}, {"010", "010", "000", "111", "000"}, {"110", "100", "110", "000", "110"},
    {"010", "100", "101", "101", "010"}, {"111", "000", "010", "010", "010"}, {"010", "101", "010", "101", "010"},
    {"010", "101", "111", "000", "010"}};

void setWhite(cv::Mat& image, int x, int y)
{
    if (x >= 0 && y >= 0 && x < image.cols && y < image.rows) {
        image.at<uchar>(y, x) = 255;
    }
}

void clearCell(cv::Mat& image, int x, int y, int width)
{
    const cv::Rect cell = cv::Rect(x, y, width, cellRows) & cv::Rect(0, 0, image.cols, image.rows);
    if (!cell.empty()) {
        image(cell).setTo(0);
    }
}

// The bytes a UTF-8 sequence of this lead byte takes; 0 for a byte that
// leads none, and for a control character, which a message must not hold.
std::size_t sequenceLength(unsigned char lead)
{
    // Bytes 0x80 to 0xC1 are continuation bytes or could begin only overlong sequences, and those
    // above 0xF4 lie beyond the last code point, so both give 0, as does 0x7F.
    if (lead >= 0x20 && lead < 0x7F) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    return lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
}

// The character that begins at text[at], for a message: the whole UTF-8
// sequence, not its first byte alone, or "\xNN" for a byte that begins none.
std::string characterAt(const std::string& text, std::size_t at)
{
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    std::size_t length = sequenceLength(lead);
    // Also keeps the loop below from reading past the end when the text stops in the middle of a
    // sequence.
    if (length == 0 || at + length > text.size()) {
        length = 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        // Continuation bytes have 10 as their top two bits. 0xC3 0xA9 is returned whole, while
        // 0xC3 followed by '1' falls back to the escaped form \xC3.
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) {
            length = 0;
        }
    }
    if (length == 0) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", lead);
        return escaped;
    }
    return text.substr(at, length);
}

void drawDigit(cv::Mat& image, int x, int y, int digit)
{
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 3; ++c) {
            if (digitRows[digit][r][c] == '1') {
                setWhite(image, x + 3 * c, y + 2 * r);
            }
        }
    }
}

// A single sample two rows below the lowest digit row.
void drawComma(cv::Mat& image, int x, int y)
{
    setWhite(image, x, y + 10);
}

// A 2 x 3 block on rows y + 6 to y + 8.
void drawDot(cv::Mat& image, int x, int y)
{
    for (int row = 6; row <= 8; ++row) {
        setWhite(image, x, y + row);
        setWhite(image, x + 1, y + row);
    }
}
}

const cv::Point OverlayImageMaker::metadataCell(313, 7);
const cv::Point OverlayImageMaker::labelCell(679, 145);
const cv::Point OverlayImageMaker::setting1Cell(677, 127);
const cv::Point OverlayImageMaker::setting3Cell(680, 163);
const cv::Point OverlayImageMaker::setting4Cell(688, 199);

OverlayImageMaker::OverlayImageMaker()
    : imageSize(800, 600),
      identifierText("1234"),
      weightText("56"),
      labelText("8.3"),
      setting1Text("123"),
      setting3Text("25"),
      setting4Text("100")
{
}

OverlayImageMaker& OverlayImageMaker::identifier(const std::string& text)
{
    identifierText = text;
    return *this;
}

OverlayImageMaker& OverlayImageMaker::weight(const std::string& text)
{
    weightText = text;
    return *this;
}

OverlayImageMaker& OverlayImageMaker::label(const std::string& text)
{
    labelText = text;
    return *this;
}

OverlayImageMaker& OverlayImageMaker::setting(int number, const std::string& text)
{
    switch (number) {
    case 1:
        setting1Text = text;
        break;
    case 2:
        labelText = text;
        break;
    case 3:
        setting3Text = text;
        break;
    case 4:
        setting4Text = text;
        break;
    default:
        throw std::invalid_argument("overlay settings are numbered 1 to 4");
    }
    return *this;
}

// The cells stay where they are at any size, so at 640 x 480 the metadata text alone is visible.
OverlayImageMaker& OverlayImageMaker::size(int cols, int rows)
{
    imageSize = cv::Size(cols, rows);
    return *this;
}

std::string OverlayImageMaker::metadataText() const
{
    return weightText.empty() ? identifierText : identifierText + "," + weightText;
}

cv::Mat OverlayImageMaker::image() const
{
    cv::Mat image = cv::Mat::zeros(imageSize, CV_8UC1);
    drawOverlay(image);
    return image;
}

void OverlayImageMaker::drawOverlay(cv::Mat& image) const
{
    drawText(image, metadataCell.x, metadataCell.y, metadataText());
    drawText(image, labelCell.x, labelCell.y, labelText);
    drawText(image, setting1Cell.x, setting1Cell.y, setting1Text);
    drawText(image, setting3Cell.x, setting3Cell.y, setting3Text);
    drawText(image, setting4Cell.x, setting4Cell.y, setting4Text);
}

void OverlayImageMaker::writePng(const std::string& path) const
{
    if (!cv::imwrite(path, image())) {
        throw std::runtime_error("could not write " + path);
    }
}

// Goes from left to right, x being the left column of the next cell. For "8.3" at x = 679 the
// digits go to 679 and 691 and the dot to 687, then the blank cell starts at 699. A rejected
// character throws midway, with the cells before it already drawn.
void OverlayImageMaker::drawText(cv::Mat& image, int x, int y, const std::string& text)
{
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == ',' || c == '.') {
            clearCell(image, x, y, markAdvance);
            c == ',' ? drawComma(image, x, y) : drawDot(image, x, y);
            x += markAdvance;
        } else if (c == ' ' || (c >= '0' && c <= '9')) {
            clearCell(image, x, y, digitAdvance);
            if (c != ' ') {
                drawDigit(image, x, y, c - '0');
            }
            x += digitAdvance;
        } else {
            throw std::invalid_argument("the overlay holds no character '" + characterAt(text, at) + "'");
        }
    }
    // Wipes old content right after the text, so nothing there can pass for a further digit; an
    // empty text still clears this one cell.
    clearCell(image, x, y, digitAdvance);
}
