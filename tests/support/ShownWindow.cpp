/*
 * Searches Qt's top-level widgets by object name and skips hidden ones, so a window already
 * destroyed but not yet deleted is not found; with no application object the answer is NULL.
 */
#include "support/ShownWindow.h"

#include <QApplication>
#include <QWidget>

#include <opencv2/core.hpp>
#include <opencv2/highgui.hpp>

QWidget* ShownWindow::named(const QString& name)
{
    if (qApp == nullptr) {
        return nullptr;
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == name && widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

void ShownWindow::closeAll()
{
    try {
        cv::destroyAllWindows();
    } catch (const cv::Exception&) {
        // No window was left.
    }
}
