#pragma once

#include "samples/OverlayImageMaker.h"

#include <opencv2/core.hpp>

#include <cstdint>
#include <string>
#include <vector>

// Makes the 800 x 600 grey images the measuring chain works on, with layers
// whose places can be read off the geometry given here. Inside the measured
// area: a black band down to the skin row, then tissue of one grey, bright
// fat lines across the whole area and a meat region whose top is a parabola,
// highest at its peak column:
//   top(x) = peakRow + (x - peakColumn)^2 / spread   (integer division).
// Outside the area a mid grey that the area mask has to remove, and the text
// overlay of an OverlayImageMaker. All rows and columns are those of the
// whole image.
class LayeredImageMaker
{
public:
    // x 168, y 92, width 302, height 433.
    static const cv::Rect measuredArea;

    struct MeatRegion
    {
        int left;
        int right; // included
        int peakColumn;
        int peakRow;
        int spread;
        int bottom; // included
    };

    // Skin row 112, tissue 30, three fat lines 3 rows high at rows 142, 172
    // and 187 (grey 230), a meat region of grey 150 over columns 208 to 428
    // peaking at (288, 312) with spread 235 down to row 512, no noise.
    LayeredImageMaker();

    LayeredImageMaker& skinRow(int row);
    LayeredImageMaker& tissueGrey(int grey);
    // Replaces the fat lines: each starts at its row and is thickness rows high.
    LayeredImageMaker& fatLines(const std::vector<int>& topRows, int thickness);
    LayeredImageMaker& withoutFatLines();
    LayeredImageMaker& meat(const MeatRegion& region);
    LayeredImageMaker& withoutMeat();
    // Adds uniform noise from -amplitude to +amplitude to the tissue alone,
    // so the layers keep their exact greys; the same seed gives the same image.
    LayeredImageMaker& noise(int amplitude, std::uint64_t seed);
    LayeredImageMaker& overlay(const OverlayImageMaker& maker);

    int getSkinRow() const;
    const std::vector<int>& getFatLines() const;
    bool hasMeat() const;
    const MeatRegion& getMeat() const;
    // The first meat row of a column of the meat region.
    int meatTop(int column) const;

    // 8-bit, one channel.
    cv::Mat image() const;
    // Throws std::runtime_error when the file cannot be written.
    void writePng(const std::string& path) const;

    static constexpr int backgroundGrey = 60;
    static constexpr int fatGrey = 230;
    static constexpr int meatGrey = 150;

private:
    void drawMeat(cv::Mat& image) const;

    int skin;
    int tissue;
    std::vector<int> lines;
    int lineThickness;
    bool meatPresent;
    MeatRegion meatRegion;
    int noiseAmplitude;
    std::uint64_t noiseSeed;
    OverlayImageMaker overlayMaker;
};
