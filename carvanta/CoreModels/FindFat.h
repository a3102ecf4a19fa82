#pragma once

#include "carvanta/CarvantaExport.h"
#include "carvanta/CoreModels/FindPointBase.h"
#include "carvanta/CoreModels/iPointFind.h"

#include <vector>

// Finds the fat point of a binary edge image of the measured area: the
// edges of its upper part become layers under a line drawn along the top,
// one layer is chosen by the gaps between the top layers, and the point is
// the top centre of the widest edge piece inside it.
class CARVANTA_EXPORT FindFat : public iPointFind, public FindPointBase
{
    INSTANCE_COUNTED

public:
    using Layer = std::vector<cv::Point>;
    using Layers = std::vector<Layer>;

    FindFat();
    ~FindFat() override;

    FindPointData* findPoint(ImgOpenCV* image) override;

    // The final layers from the top of the band down, and those of them
    // wider than 0.8 of the columns; both untouched when the band holds only
    // the drawn line.
    void getContours(cv::Mat image, Layers& layers, Layers& wideLayers);
    // One layer search in the rows from top to 0.325 of the height; the last
    // layer is the line drawn along the top.
    void getContoursIteration(cv::Mat image, int top, Layers& out, bool filterWidth, bool joinLayers);
    int analyzeLayers(Layers layers, Layers wideLayers);
    // For fewer than three layers, the index of the highest real layer
    // (-1 when there is none).
    int chooseFromLayers(Layers layers);

private:
    // Whether a search from row top finds exactly count layers.
    bool bandFinds(const cv::Mat& image, int top, int count);
};
