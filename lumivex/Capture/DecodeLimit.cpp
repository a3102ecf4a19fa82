/*
 * Keeps the pixel limit in one atomic shared by all threads and derives the file size limit from
 * it on demand.
 */
#include "lumivex/Capture/DecodeLimit.h"

#include <atomic>
#include <limits>

namespace
{
std::atomic<qint64> currentMaxPixels{DecodeLimit::defaultMaxPixels};
}

qint64 DecodeLimit::setMaxPixels(qint64 pixels)
{
    if (pixels < 1) {
        return currentMaxPixels.load();
    }
    return currentMaxPixels.exchange(pixels);
}

qint64 DecodeLimit::maxPixels()
{
    return currentMaxPixels.load();
}

qint64 DecodeLimit::maxFileBytes()
{
    const qint64 pixels = maxPixels();
    // No overflow for any limit a host can set.
    const qint64 largest = (std::numeric_limits<qint64>::max() - fileAllowance) / (fileBytesPerPixel + 1);
    if (pixels > largest) {
        return std::numeric_limits<qint64>::max();
    }
    // For 1048576 pixels this gives 8388608 + 8192 + 2097152 = 10493952 bytes.
    return pixels * fileBytesPerPixel + pixels / fileFramingShare + fileAllowance;
}
