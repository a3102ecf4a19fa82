#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Filters/InPlaceFilter.h"
#include "lumivex/LumivexExport.h"

// Removes isolated bright pixels of an 8-bit one-channel image: a pixel
// keeps its value only when more than minRatio of the pixels in its window
// are brighter than level. A window of radius r covers r pixels before the
// centre and r - 1 after it along each axis, clipped to the image.
class LUMIVEX_EXPORT Denoise : public InPlaceFilter
{
    INSTANCE_COUNTED

public:
    enum DenoiseType : int
    {
        FullNeighborhood = 0,
        CrossNeighborhood = 1
    };

    Denoise(int radius, double minRatio, int level, Denoise::DenoiseType denoiseType);
    ~Denoise() override;

    // The share of bright pixels in the square window around column x, row y;
    // 0 for an empty window (radius 0 or less, or no matrix).
    double getFullNeighborhoodRatio(int x, int y, cv::Mat* image);
    // The same over the row and the column segments through the pixel, which
    // is counted in both.
    double getCrossNeighborhoodRatio(int x, int y, cv::Mat* image);

protected:
    void checkInput(ImageValidator& validator) override;
    QString refusal(const cv::Mat& checked) const override;
    cv::Mat filter(ImgOpenCV* input) override;

private:
    struct Tally
    {
        long long bright = 0;
        long long counted = 0;
        double ratio() const;
    };
    // Adds the pixels of columns x0 to x1 - 1 and rows y0 to y1 - 1 that lie
    // inside the image.
    void tally(const cv::Mat& image, long long x0, long long x1, long long y0, long long y1, Tally& counts) const;

    int radius;
    int level;
    double minRatio;
    Denoise::DenoiseType denoiseType;
};
