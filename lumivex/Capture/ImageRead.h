#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"

#include <QString>

#include <opencv2/core/mat.hpp>

class QTextStream;

// The frame sources' stateless reader; a source makes one for each read.
class LUMIVEX_EXPORT ImageRead
{
    INSTANCE_COUNTED

public:
    ImageRead();
    virtual ~ImageRead();

    // The whole file decoded as an 8-bit three-channel BGR image in the
    // file's own pixel order (no EXIF rotation), whatever the file holds; an
    // empty matrix when it cannot be opened or holds no decodable image.
    // Only a regular file of PNG, JPEG, TIFF, WebP, BMP, PBM/PGM/PPM, Sun
    // raster, PAM, PFM, Radiance HDR or OpenEXR is read (see ImageHeader),
    // and only when its header keeps it inside DecodeLimit: anything else
    // gives the empty matrix as well, before any pixel is decoded.
    cv::Mat readImg(QString path);

    // One frame of a thermal-camera CSV export: `rows` lines of ";"-separated
    // cells, cell c of line r scaled by compPixel into byte c of row r. An
    // empty matrix when the stream ends inside the frame, when a line holds
    // fewer than `cols` cells, when a size is below 1, or when the frame has
    // more pixels than DecodeLimit allows; the frame's lines are consumed all
    // the same, so the next frame starts where it should. Lines and cells
    // are read in pieces (see CsvFrameReader): the cost is the frame and a
    // small buffer, whatever the lengths of the lines.
    cv::Mat readFlirCSV(QTextStream* stream, int rows, int cols, int type, int min, int max);

    // One cell as a pixel: below min 0, above max 255, else value / max * 255
    // truncated to 16 bits, of which the low 8 bits count. A decimal comma
    // counts as a point; a cell that is no number reads as 0.
    unsigned char compPixel(QString value, int min, int max);
};
