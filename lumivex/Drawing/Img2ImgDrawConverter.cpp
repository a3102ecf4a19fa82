/*
 * Builds an ImgDraw from a picture and an area and keeps ownership of it. The checks run in the
 * order picture, area, window, and the old model is dropped right after the first, so a returned
 * pointer dies at the next call that passes the picture check.
 */
#include "lumivex/Drawing/Img2ImgDrawConverter.h"

#include "lumivex/Base/WindowSystem.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Validators/ImageValidator.h"

Img2ImgDrawConverter::Img2ImgDrawConverter() : UnitFrame(UNIT_CONSTRUCT_STRING), model(nullptr) {}

Img2ImgDrawConverter::~Img2ImgDrawConverter() = default;

ImgDraw* Img2ImgDrawConverter::calculate(ImgOpenCV* picture, cv::Rect_<int>* area)
{
    if (!ImageValidator(picture, this, "input1").notNull().isValid()) {
        return nullptr;
    }
    model.clear();
    if (area == nullptr) {
        setStatusMessage(UnitStatusError, "Input 2 can not be NULL.");
        return nullptr;
    }
    // The model shows its picture in a window as it is made.
    const QString noWindow = WindowSystem::whyNoWindow();
    if (!noWindow.isEmpty()) {
        setStatusMessage(UnitStatusError,
                         "Error from Img2ImgDrawConverter::calculate(ImgOpenCV* picture, cv::Rect_<int>* area): "
                         "no window can open to show the picture: " +
                             noWindow);
        return nullptr;
    }
    // The model copies the picture, so it does not depend on the caller's image afterwards.
    return model.replace(new ImgDraw(picture, *area));
}
