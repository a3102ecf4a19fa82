#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"

#include <QString>

#include <opencv2/core/mat.hpp>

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
    // Only a regular file of PNG, JPEG, BMP or PBM/PGM/PPM is read, and only
    // when its header keeps it inside DecodeLimit: anything else gives the
    // empty matrix as well, before any pixel is decoded.
    cv::Mat readImg(QString path);
};
