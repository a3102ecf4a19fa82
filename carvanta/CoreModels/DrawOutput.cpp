/*
 * Paints three crosses of fixed size at stored points, which come from the constructor or
 * setPoints and are read only while drawing. drawOn goes through draw and passes the object itself
 * as the unit.
 */
#include "carvanta/CoreModels/DrawOutput.h"

#include "lumivex/Data/ImgOpenCV.h"

#include <opencv2/imgproc.hpp>

namespace
{
const int armLength = 5;
const int thickness = 2;

// Each arm reaches 5 pixels from the centre: a point at (20, 30) gets strokes over rows 25 to 35
// and columns 15 to 25.
void drawCross(cv::Mat& image, cv::Point p, const cv::Scalar& colour)
{
    cv::line(image, cv::Point(p.x, p.y - armLength), cv::Point(p.x, p.y + armLength), colour, thickness, cv::LINE_8,
             0);
    cv::line(image, cv::Point(p.x - armLength, p.y), cv::Point(p.x + armLength, p.y), colour, thickness, cv::LINE_8,
             0);
}
}

DrawOutput::DrawOutput() : DrawOutput(cv::Point(0, 0), cv::Point(0, 0), cv::Point(0, 0)) {}

DrawOutput::DrawOutput(cv::Point skin, cv::Point fat, cv::Point meat) : skinPoint(skin), fatPoint(fat), meatPoint(meat)
{
}

DrawOutput::~DrawOutput() = default;

void DrawOutput::setPoints(cv::Point skin, cv::Point fat, cv::Point meat)
{
    skinPoint = skin;
    fatPoint = fat;
    meatPoint = meat;
}

void DrawOutput::draw(Unit*, ImgOpenCV* image)
{
    cv::Mat& target = *image->getData();
    const bool colour = target.channels() == 3;
    // One-channel images use just the first value of a Scalar, so the greys 125, 155 and 185 keep
    // the crosses apart.
    drawCross(target, skinPoint, colour ? cv::Scalar(255, 100, 100, 0) : cv::Scalar(125, 125, 125, 0));
    drawCross(target, fatPoint, colour ? cv::Scalar(100, 255, 100, 0) : cv::Scalar(155, 155, 155, 0));
    drawCross(target, meatPoint, colour ? cv::Scalar(125, 125, 255, 0) : cv::Scalar(185, 185, 185, 0));
}

void DrawOutput::drawOn(ImgOpenCV* image)
{
    draw(this, image);
}

Unit* DrawOutput::getUnit()
{
    return this;
}
