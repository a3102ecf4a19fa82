#pragma once

#include <QString>

class QWidget;

// The windows that OpenCV's Qt back-end opens, looked at in tests that run
// on the offscreen platform.
namespace ShownWindow
{
// The visible window OpenCV shows under the name, or NULL. A destroyed
// window is hidden at once and deleted later by Qt.
QWidget* named(const QString& name);
// Destroys every window OpenCV still has, when it has one.
void closeAll();
}
