#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"

#include <QString>

#include <opencv2/core/mat.hpp>

// An image file decoded as it is read from its open descriptor, never held
// whole in memory: the file of an image at the decode limit can be as large
// as the image itself, and it would be alive beside the decoded pixels.
// PNG, JPEG, TIFF and WebP files go through PngDecoder, JpegDecoder,
// TiffDecoder and WebpDecoder; BMP, PBM/PGM/PPM, Sun raster, PAM, PFM,
// Radiance HDR and OpenEXR files have their header checked against the
// decode limit (see ImageHeader) and are then decoded by OpenCV from the
// same open file.
class LUMIVEX_EXPORT ImageFileDecoder
{
    INSTANCE_COUNTED

public:
    // The image of the regular file at path as 8-bit three-channel BGR in
    // the file's own pixel order; an empty matrix for anything that is not a
    // regular file of one of these formats inside DecodeLimit, and for a file
    // that holds no decodable image.
    static cv::Mat decodeColour(const QString& path);
};
