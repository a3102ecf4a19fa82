#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"

#include <QString>

// Whether OpenCV's windows can open in this process. Its Qt back-end ends
// the whole process when Qt's platform cannot start (no X server, say),
// which no catch stops; so every window call asks here first.
class LUMIVEX_EXPORT WindowSystem
{
    INSTANCE_COUNTED

public:
    // Empty when a window can open; otherwise why none can, to be read as
    // the detail of a status message. Once a window has opened the answer is
    // yes at once. Otherwise: with QT_QPA_PLATFORM set, each platform it
    // names in turn: xcb needs an X server that answers at DISPLAY, wayland
    // a compositor at WAYLAND_DISPLAY; any other named platform (offscreen,
    // minimal, vnc, ...) is the host's choice and is trusted as it stands,
    // so one that cannot start still ends the process inside Qt. Without
    // QT_QPA_PLATFORM Qt's default, xcb, needs its X server.
    static QString whyNoWindow();
    // cv::waitKey where a window can take the key; with none open, -1 at
    // once, as cv::waitKey gives.
    static int waitKey(int milliseconds);
};
