/*
 * Checks the header's words first, then weighs the device's size against the rows they promise, so
 * dimensions are declared only when the data is long enough for them.
 */
#include "lumivex/Capture/SunRasterHeader.h"

#include "lumivex/Capture/ImageHeader.h"

#include <QByteArray>

#include <cstdint>

namespace
{
const int headerBytes = 32;
const char signature[] = "\x59\xA6\x6A\x95";

// The big-endian word at word index of the header.
qint64 word(const QByteArray& bytes, int index)
{
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.constData()) + 4 * index;
    // OpenCV reads each word as a signed int.
    return static_cast<std::int32_t>(std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 |
                                     std::uint32_t(at[2]) << 8 | at[3]);
}

bool knownLayout(qint64 depth, qint64 type, qint64 mapType, qint64 mapLength)
{
    if (depth != 1 && depth != 8 && depth != 24 && depth != 32) {
        return false;
    }
    // OpenCV decodes neither the run-length (2) nor the RGB (3) type.
    if (type != 0 && type != 1) {
        return false;
    }
    // Three bytes for each possible pixel value: 6 at depth 1, 768 at depth 8. At 24 and 32 bits
    // the bound is 0, so map type 1 never passes.
    const qint64 paletteBytes = depth <= 8 ? 3 * (qint64(1) << depth) : 0;
    return (mapType == 0 && mapLength == 0) || (mapType == 1 && mapLength > 0 && mapLength <= paletteBytes);
}
}

bool SunRasterHeader::read(QIODevice& input, ImageHeader& header)
{
    if (!input.seek(0)) {
        return false;
    }
    const QByteArray bytes = input.read(headerBytes);
    // All 32 bytes must be there: word 7 reads bytes 28 to 31.
    if (bytes.size() != headerBytes || !bytes.startsWith(QByteArray(signature, 4))) {
        return false;
    }
    const qint64 width = word(bytes, 1);
    const qint64 height = word(bytes, 2);
    const qint64 depth = word(bytes, 3);
    const qint64 mapLength = word(bytes, 7);
    // A word with its top bit set comes out negative and is refused here.
    if (width < 1 || height < 1 || !knownLayout(depth, word(bytes, 5), word(bytes, 6), mapLength)) {
        return false;
    }
    // OpenCV reads every row in full, padded to 16 bits.
    const qint64 rowBytes = ((width * depth + 7) / 8 + 1) & ~qint64(1);
    // Dividing avoids overflow, as height times rowBytes can exceed 63 bits. Three 24-bit pixels
    // take 9 bytes, padded to 10, so 4 rows need 40.
    if ((input.size() - headerBytes - mapLength) / rowBytes < height) {
        return false;
    }
    return ImageHeader::declare(header, width, height, 0);
}
