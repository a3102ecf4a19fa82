#include "lumivex/Operations/ShowImage.h"

#include "lumivex/Base/OpenCVGuard.h"
#include "lumivex/Base/WindowSystem.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Validators/ImageValidator.h"

#include <opencv2/core.hpp>
#include <opencv2/highgui.hpp>

namespace
{
// Fixed to the size of the image shown, without the extended tool bar.
constexpr int plainWindowOfImageSize = cv::WINDOW_AUTOSIZE | cv::WINDOW_GUI_NORMAL;
}

ShowImage::ShowImage(QString windowName) : UnitFrame(UNIT_CONSTRUCT_STRING), windowName(windowName), windowCreated(false)
{
}

ShowImage::~ShowImage()
{
    if (!windowCreated) {
        return;
    }
    try {
        cv::destroyWindow(windowName.toUtf8().toStdString());
    } catch (const cv::Exception&) {
        // The window is gone already: closed by the host or by the user, and
        // after the last window OpenCV refuses any further destroy.
    }
}

void ShowImage::show(ImgOpenCV* image)
{
    show(windowName, image);
}

void ShowImage::show(QString name, ImgOpenCV* image)
{
    if (!ImageValidator(image, this, "image").notNull().isValid()) {
        return;
    }
    const QString noWindow = WindowSystem::whyNoWindow();
    if (!noWindow.isEmpty()) {
        setStatusMessage(UnitStatusError,
                         "Error from ShowImage::show(QString name, ImgOpenCV* image): no window can open: " + noWindow);
        return;
    }
    const std::string window = name.toUtf8().toStdString();
    const cv::Mat& pixels = *image->getDataConst();
    // Images OpenCV cannot display (two channels, more than four, 32-bit
    // integers) are refused by throwing.
    OpenCVGuard::run(*this, "image", pixels, "cv::imshow", [&] {
        if (!windowCreated) {
            cv::namedWindow(window, plainWindowOfImageSize);
            windowCreated = true;
        }
        cv::imshow(window, pixels);
    });
}
