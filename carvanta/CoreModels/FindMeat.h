#pragma once

#include "carvanta/CarvantaExport.h"
#include "carvanta/CoreModels/FindPointBase.h"
#include "carvanta/CoreModels/iPointFind.h"

#include <vector>

// Finds the meat point in the binary mask of the lower part of the measured
// area: the top centre of the last wide region that spans a narrow band
// around the middle column.
class CARVANTA_EXPORT FindMeat : public iPointFind, public FindPointBase
{
    INSTANCE_COUNTED

public:
    // acceptSingle: when no region spans the band, a single region is taken.
    explicit FindMeat(bool acceptSingle);
    ~FindMeat() override;

    FindPointData* findPoint(ImgOpenCV* image) override;
    // The last contour whose box spans the band; empty when there is none.
    std::vector<cv::Point> chooseMeatLayer(std::vector<std::vector<cv::Point>> contours);

private:
    // Fixed by the first search, whatever the width of later images.
    int bandLeft;
    int bandRight;
    bool acceptSingle;
};
