#pragma once

#include <opencv2/core.hpp>

#include <string>

// Makes the overlay images the system measures: white (255) single-pixel
// samples on black, in the cell layout the overlay reader expects. Digits
// advance 8 columns and ',' and '.' 4; every text is followed by a blank
// cell. The digit patterns are this maker's own, so tests of the reader check
// it against an independent table. Write the images as PNG: JPEG would
// smear the single-pixel samples.
class OverlayImageMaker
{
public:
    // First cells of the overlay texts in an 800 x 600 image.
    static const cv::Point metadataCell; // identifier "," weight
    static const cv::Point labelCell;    // the label, read again as the second setting
    static const cv::Point setting1Cell;
    static const cv::Point setting3Cell;
    static const cv::Point setting4Cell;

    // An accepted image: identifier 1234, weight 56, label "8.3", settings
    // 123, 8.3, 25 and 100.
    OverlayImageMaker();

    OverlayImageMaker& identifier(const std::string& text);
    // An empty weight leaves out the comma as well.
    OverlayImageMaker& weight(const std::string& text);
    OverlayImageMaker& label(const std::string& text);
    // Setting 1, 3 or 4; setting 2 is the label's cell, so 2 sets the label.
    OverlayImageMaker& setting(int number, const std::string& text);
    OverlayImageMaker& size(int cols, int rows);

    // 8-bit, one channel: the overlay on black.
    cv::Mat image() const;
    // Draws the overlay texts into an 8-bit one-channel image of any content.
    void drawOverlay(cv::Mat& image) const;
    // Throws std::runtime_error when the file cannot be written.
    void writePng(const std::string& path) const;

    // Draws digits, ',' and '.' from the cell at (x, y) on; ' ' is a blank
    // digit cell. Each cell and the blank one after the text are cleared
    // first; parts outside the image are left out. Any other character
    // throws std::invalid_argument, whose message names it as it was typed.
    static void drawText(cv::Mat& image, int x, int y, const std::string& text);

private:
    std::string metadataText() const;

    cv::Size imageSize;
    std::string identifierText;
    std::string weightText;
    std::string labelText;
    std::string setting1Text;
    std::string setting3Text;
    std::string setting4Text;
};
