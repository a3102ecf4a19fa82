#include "lumivex/Drawing/ImgDraw.h"

#include "lumivex/Base/WindowSystem.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Drawing/DrawCall.h"
#include "lumivex/Validators/ImageValidator.h"

#include <opencv2/highgui.hpp>
#include <opencv2/imgproc.hpp>

#include <exception>

ImgDraw::ImgDraw(ImgOpenCV* picture, cv::Rect_<int> area)
    : area(area), picture(picture == nullptr ? new ImgOpenCV() : new ImgOpenCV(*picture->getDataConst()))
{
    // A constructor has nobody to report to: without a display, or for a
    // picture the window cannot show, the picture is simply not shown.
    if (!WindowSystem::whyNoWindow().isEmpty()) {
        return;
    }
    try {
        cv::imshow("ImgDraw::ImgDraw", *this->picture->getDataConst());
    } catch (const std::exception&) {
    }
}

ImgDraw::~ImgDraw() = default;

void ImgDraw::draw(Unit* reporter, ImgOpenCV* input)
{
    DrawCall::Reporter told(reporter);
    Unit& checks = told.unit();
    if (!DrawCall::hasImage(&checks, input) || !areaInside(checks, *input->getDataConst()) ||
        !pictureFits(&checks, input)) {
        return;
    }
    DrawCall::run(&checks, input, "ImgDraw::draw", [this](cv::Mat& image) {
        cv::Mat resized;
        cv::resize(*picture->getDataConst(), resized, cv::Size(area.width, area.height), 0, 0, cv::INTER_LINEAR);
        cv::Mat target = image(area);
        resized.copyTo(target);
    });
}

// The far edges are held to the rule of a pixel position, so an area that
// ends exactly at the right or bottom edge is refused.
bool ImgDraw::areaInside(Unit& reporter, const cv::Mat& image) const
{
    return DrawCall::onPixels(reporter, image,
                              {{"ImgDraw top left horizontal axis (", area.x, false},
                               {"ImgDraw bottom right horizontal axis (", qint64(area.x) + area.width, false},
                               {"ImgDraw top left vertical axis (", area.y, true},
                               {"ImgDraw bottom right vertical axis (", qint64(area.y) + area.height, true}});
}

bool ImgDraw::pictureFits(Unit* reporter, ImgOpenCV* input)
{
    if (!ImageValidator(picture.get(), reporter, "input image").notNull().isValid()) {
        return false;
    }
    // A picture of another depth would be copied into a new matrix of its
    // own instead of into the image: nothing would be pasted, yet all would
    // look well. The type check refuses it.
    return ImageValidator(input, reporter, "input image")
        .notNull()
        .sameChannels(picture.get(), "comparingImg")
        .sameType(picture.get(), "comparingImg")
        .isValid();
}
