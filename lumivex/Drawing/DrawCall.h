#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/Unit.h"
#include "lumivex/LumivexExport.h"

#include <QString>
#include <QtGlobal>

#include <opencv2/core/mat.hpp>

#include <functional>
#include <initializer_list>

class ImgOpenCV;
class Unit;

// What every draw model does around its one OpenCV drawing call: no image,
// no drawing; coordinates checked against the image's pixels; and arguments
// that OpenCV refuses by throwing (a negative radius, a thickness past its
// limit) become status 1 on the reporter instead of an exception. Without a
// reporter a fault is only not drawn.
class LUMIVEX_EXPORT DrawCall
{
    INSTANCE_COUNTED

public:
    // The unit a model's checks report to: its reporter, or without one a
    // unit that nobody reads. A NULL reporter changes what is reported,
    // never what is drawn.
    class Reporter
    {
    public:
        explicit Reporter(Unit* reporter) : given(reporter) {}
        Unit& unit() { return given != nullptr ? *given : unread; }

    private:
        Unit* given;
        Unit unread;
    };

    // False for a NULL image, with status 1 "input image is NULL" on the
    // reporter when there is one.
    static bool hasImage(Unit* reporter, ImgOpenCV* input);
    // One coordinate to check: the text before its value, and its axis.
    struct Coordinate
    {
        const char* prefix;
        qint64 value;
        bool vertical;
    };

    // True when each value, in order, lies on a pixel of its axis (0 up to
    // the column or row count, that count excluded); the first one outside
    // is reported by CoordinateCheck's text.
    static bool onPixels(Unit& reporter, const cv::Mat& image, std::initializer_list<Coordinate> coordinates);

    // The call on the image's own matrix, when there is an image.
    static void run(Unit* reporter, ImgOpenCV* input, const QString& operation,
                    const std::function<void(cv::Mat&)>& call);
};
