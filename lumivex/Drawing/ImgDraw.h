#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Drawing/iDrawModel.h"
#include "lumivex/LumivexExport.h"

#include <opencv2/core/types.hpp>

#include <memory>

class ImgOpenCV;

// Pastes a picture, resized to an area, into the image. The area must lie
// wholly inside the image, its far edges included, and the picture must
// match the image in channels and depth; otherwise the reporter is told and
// nothing is pasted.
class LUMIVEX_EXPORT ImgDraw : public iDrawModel
{
    INSTANCE_COUNTED

public:
    // Keeps a deep copy of the picture (not its name) and shows the copy in
    // the window "ImgDraw::ImgDraw", where a window can open.
    ImgDraw(ImgOpenCV* picture, cv::Rect_<int> area);
    ~ImgDraw() override;

    void draw(Unit* reporter, ImgOpenCV* input) override;

private:
    bool areaInside(Unit& reporter, const cv::Mat& image) const;
    bool pictureFits(Unit* reporter, ImgOpenCV* input);

    cv::Rect_<int> area;
    std::unique_ptr<ImgOpenCV> picture;
};
