#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/Unit.h"
#include "lumivex/Drawing/iDrawModel.h"

#include <opencv2/core/types.hpp>

class ImgOpenCV;

// Marks the skin, fat and meat points of an image result with small crosses
// of their own colours (grey levels on images without three channels). Only
// the analysis pipeline makes one, so the class is not exported.
class DrawOutput : public Unit, public iDrawModel
{
    INSTANCE_COUNTED

public:
    DrawOutput();
    DrawOutput(cv::Point skin, cv::Point fat, cv::Point meat);
    ~DrawOutput() override;

    void setPoints(cv::Point skin, cv::Point fat, cv::Point meat);

    // Paints in place whatever the points' values; the parts of a cross
    // outside the image are clipped. The reporting unit is not used.
    void draw(Unit* unit, ImgOpenCV* image) override;
    virtual void drawOn(ImgOpenCV* image);
    // Written here rather than taken from UnitFrame: the draw-model interface
    // is no operation interface and has no getUnit, so this one is the
    // class's own operation and comes after drawOn.
    virtual Unit* getUnit();

private:
    cv::Point skinPoint;
    cv::Point fatPoint;
    cv::Point meatPoint;
};
