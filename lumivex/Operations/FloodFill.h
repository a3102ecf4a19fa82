#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/UnitFrame.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Operations/iFloodFill.h"

#include <opencv2/core/types.hpp>

#include <vector>

namespace Morvane
{
namespace CV
{
// Paints the 8-connected region around a seed point of a copy of an 8-bit
// image, as long as the colours stay within a tolerance of a reference: the
// seed's colour, or in mode 1 the colour of the pixel painted last. Its own
// fill with an explicit stack and no visited mask: a painted pixel is known
// by its colour.
class LUMIVEX_EXPORT FloodFill : public UnitFrame<iFloodFill>
{
    INSTANCE_COUNTED

public:
    FloodFill(cv::Scalar fillColor, int tolerance, int mode);
    ~FloodFill() override;

    // NULL, with status 1, for a missing image or seed, an image that is not
    // 8-bit of one or three channels, or a seed outside the image. Only that
    // call is refused: a valid call fills whatever the status.
    ImgOpenCV* fillArea(ImgOpenCV* image, cv::Point_<int>* seed) override;
    ImgOpenCV* calculate(ImgOpenCV* image, cv::Point_<int>* seed) override;

private:
    bool inputsValid(ImgOpenCV* image, const cv::Point_<int>* seed);
    static void refuse(Unit& reporter, const QString& detail);
    void paintRegion(cv::Mat& pixels, const cv::Point_<int>& seed) const;
    // Within the tolerance of the reference, and unlike the fill, in every channel.
    bool joins(const unsigned char* candidate, const unsigned char* reference, const unsigned char* fill,
               int channels) const;
    static void pushNeighbours(std::vector<cv::Point_<int>>& pending, const cv::Point_<int>& centre);

    // Held by value, so not counted (see OwnedResult).
    ImgOpenCV result;
    cv::Scalar fillColor;
    int tolerance;
    int mode;
};
}
}
