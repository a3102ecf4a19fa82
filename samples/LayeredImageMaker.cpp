/*
 * Paints a synthetic grey test image from settings gathered through chained setters. Nothing is
 * drawn until image() is called, which builds a new picture from the current settings. Later
 * layers cover earlier ones: background, black measuring area, tissue with noise, fat lines, meat,
 * then the overlay.
 */
#include "samples/LayeredImageMaker.h"

#include <opencv2/imgcodecs.hpp>

#include <stdexcept>

// Spans columns 168 to 469 and rows 92 to 524.
const cv::Rect LayeredImageMaker::measuredArea(168, 92, 302, 433);

LayeredImageMaker::LayeredImageMaker()
    : skin(112),
      tissue(30),
      lines{142, 172, 187},
      lineThickness(3),
      meatPresent(true),
      meatRegion{208, 428, 288, 312, 235, 512},
      noiseAmplitude(0),
      noiseSeed(0)
{
}

LayeredImageMaker& LayeredImageMaker::skinRow(int row)
{
    skin = row;
    return *this;
}

LayeredImageMaker& LayeredImageMaker::tissueGrey(int grey)
{
    tissue = grey;
    return *this;
}

LayeredImageMaker& LayeredImageMaker::fatLines(const std::vector<int>& topRows, int thickness)
{
    lines = topRows;
    lineThickness = thickness;
    return *this;
}

LayeredImageMaker& LayeredImageMaker::withoutFatLines()
{
    lines.clear();
    return *this;
}

LayeredImageMaker& LayeredImageMaker::meat(const MeatRegion& region)
{
    meatPresent = true;
    meatRegion = region;
    return *this;
}

LayeredImageMaker& LayeredImageMaker::withoutMeat()
{
    // The region is kept, so getMeat() and meatTop() still answer from it.
    meatPresent = false;
    return *this;
}

LayeredImageMaker& LayeredImageMaker::noise(int amplitude, std::uint64_t seed)
{
    noiseAmplitude = amplitude;
    noiseSeed = seed;
    return *this;
}

LayeredImageMaker& LayeredImageMaker::overlay(const OverlayImageMaker& maker)
{
    overlayMaker = maker;
    return *this;
}

int LayeredImageMaker::getSkinRow() const
{
    return skin;
}

const std::vector<int>& LayeredImageMaker::getFatLines() const
{
    return lines;
}

bool LayeredImageMaker::hasMeat() const
{
    return meatPresent;
}

const LayeredImageMaker::MeatRegion& LayeredImageMaker::getMeat() const
{
    return meatRegion;
}

int LayeredImageMaker::meatTop(int column) const
{
    // The top edge is a parabola, lower in the image away from the peak. With a spread of 200, a
    // column 20 off starts 400 / 200 = 2 rows down, one 10 off 0, as the division truncates. The
    // spread must not be 0.
    const int offset = column - meatRegion.peakColumn;
    return meatRegion.peakRow + offset * offset / meatRegion.spread;
}

void LayeredImageMaker::drawMeat(cv::Mat& image) const
{
    for (int x = meatRegion.left; x <= meatRegion.right; ++x) {
        // Both ends are inclusive; a column whose top lies below the bottom row gets no meat.
        for (int y = meatTop(x); y <= meatRegion.bottom; ++y) {
            image.at<uchar>(y, x) = static_cast<uchar>(meatGrey);
        }
    }
}

cv::Mat LayeredImageMaker::image() const
{
    cv::Mat image(600, 800, CV_8UC1, cv::Scalar(backgroundGrey));
    image(measuredArea).setTo(0);
    const cv::Rect tissueArea(measuredArea.x, skin, measuredArea.width, measuredArea.br().y - skin);
    cv::Mat tissuePixels = image(tissueArea);
    tissuePixels.setTo(tissue);
    if (noiseAmplitude > 0) {
        cv::Mat noisePixels(tissuePixels.size(), CV_32SC1);
        // The upper bound is exclusive, so + 1 lets the noise reach +noiseAmplitude. The same seed
        // repeats the same noise.
        cv::RNG(noiseSeed).fill(noisePixels, cv::RNG::UNIFORM, -noiseAmplitude, noiseAmplitude + 1);
        cv::Mat noisy;
        tissuePixels.convertTo(noisy, CV_32SC1);
        noisy += noisePixels;
        // Saturates to 0 to 255: tissue 30 with noise -40 becomes 0. Size and type match, so this
        // writes through the view into the image.
        noisy.convertTo(tissuePixels, CV_8UC1);
    }
    for (int row : lines) {
        image(cv::Rect(measuredArea.x, row, measuredArea.width, lineThickness)).setTo(fatGrey);
    }
    if (meatPresent) {
        drawMeat(image);
    }
    overlayMaker.drawOverlay(image);
    return image;
}

void LayeredImageMaker::writePng(const std::string& path) const
{
    // OpenCV chooses the format by the extension, so the path must end in .png.
    if (!cv::imwrite(path, image())) {
        throw std::runtime_error("could not write " + path);
    }
}
