#include "lumivex/Capture/TiffDecoder.h"

#include <QByteArray>

#include <algorithm>
#include <cstdarg>
#include <limits>
#include <vector>

#include <tiffio.h>

namespace
{
const qint64 heldBytesPerPixel = 8;

// libtiff reads, seeks and sizes the device through these. While the first
// directory is read, its bytes are counted: libtiff keeps every tag's data,
// and many tags may point at the same bytes.
struct TiffInput
{
    QIODevice* device;
    qint64 maxBytes;
    bool inDirectory = false;
    qint64 directoryBytes = 0;
};

tmsize_t readFromDevice(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* input = static_cast<TiffInput*>(handle);
    const qint64 wanted = std::min<qint64>(size, std::max<qint64>(input->maxBytes - input->device->pos(), 0));
    if (input->inDirectory && (input->directoryBytes += wanted) > TiffDecoder::maxDirectoryBytes) {
        return -1;
    }
    qint64 done = 0;
    while (done < wanted) {
        const qint64 got = input->device->read(static_cast<char*>(buffer) + done, wanted - done);
        if (got <= 0) {
            break;
        }
        done += got;
    }
    return static_cast<tmsize_t>(done);
}

tmsize_t refuseWriting(thandle_t, void*, tmsize_t)
{
    return -1;
}

toff_t seekOnDevice(thandle_t handle, toff_t offset, int whence)
{
    QIODevice* device = static_cast<TiffInput*>(handle)->device;
    const toff_t base = whence == SEEK_CUR ? toff_t(device->pos()) : whence == SEEK_END ? toff_t(device->size()) : 0;
    const toff_t target = base + offset;
    // Offsets come from the file: one past its end is no place to read.
    if (target < base || target > toff_t(device->size()) || !device->seek(static_cast<qint64>(target))) {
        return toff_t(-1);
    }
    return target;
}

int closeNothing(thandle_t)
{
    return 0;
}

toff_t deviceSize(thandle_t handle)
{
    return toff_t(static_cast<TiffInput*>(handle)->device->size());
}

int mapNothing(thandle_t, void**, toff_t*)
{
    return 0;
}

void unmapNothing(thandle_t, void*, toff_t) {}

// The number of entries of the first directory, read from the header as
// libtiff will read it; -1 when it cannot be read.
qint64 firstDirectoryEntries(QIODevice& device)
{
    const QByteArray header = device.peek(16);
    if (header.size() < 8) {
        return -1;
    }
    const bool big = header[2] == '+' || header[3] == '+';
    const bool littleEndian = header.startsWith("II");
    const auto number = [littleEndian](const QByteArray& bytes, int at, int width) {
        quint64 value = 0;
        for (int i = 0; i < width; ++i) {
            const auto byte = static_cast<uchar>(bytes[at + (littleEndian ? width - 1 - i : i)]);
            value = value << 8 | byte;
        }
        return value;
    };
    if (big && header.size() < 16) {
        return -1;
    }
    const quint64 at = big ? number(header, 8, 8) : number(header, 4, 4);
    const int width = big ? 8 : 2;
    if (at > quint64(device.size()) || !device.seek(static_cast<qint64>(at))) {
        return -1;
    }
    const QByteArray count = device.read(width);
    const bool read = count.size() == width && device.seek(0);
    return read ? static_cast<qint64>(std::min<quint64>(number(count, 0, width), quint64(1) << 62)) : -1;
}

// libtiff's errors and warnings are not printed; its calls report failure.
int tiffQuiet(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

// libtiff's structures for the first page of the TIFF from the device's
// start. libtiff's own bound on single allocations is not set: libtiff 4.5
// reads through a null pointer in TIFFReadDirectory when it refuses one.
// What libtiff allocates from the file is bounded by the directory's bytes,
// what decoding allocates by the count checked before it.
class TiffReading
{
public:
    TiffReading(QIODevice& device, qint64 maxBytes) : input{&device, maxBytes}
    {
        if (!device.seek(0) || !TiffDecoder::isTiff(device) ||
            firstDirectoryEntries(device) > TiffDecoder::maxDirectoryEntries) {
            return;
        }
        options = TIFFOpenOptionsAlloc();
        TIFFOpenOptionsSetErrorHandlerExtR(options, tiffQuiet, nullptr);
        TIFFOpenOptionsSetWarningHandlerExtR(options, tiffQuiet, nullptr);
        input.inDirectory = true;
        tif = TIFFClientOpenExt("TIFF", "rm", &input, readFromDevice, refuseWriting, seekOnDevice, closeNothing,
                                deviceSize, mapNothing, unmapNothing, options);
        input.inDirectory = false;
    }
    ~TiffReading()
    {
        if (tif != nullptr) {
            TIFFClose(tif);
        }
        TIFFOpenOptionsFree(options);
    }
    TiffReading(const TiffReading&) = delete;
    TiffReading& operator=(const TiffReading&) = delete;

    TIFF* tif = nullptr;

private:
    TiffInput input;
    TIFFOpenOptions* options = nullptr;
};

// libtiff's conversion of the page's samples to RGBA, set up once.
class RgbaConversion
{
public:
    explicit RgbaConversion(TIFF* tif)
    {
        char message[1024];
        ready = TIFFRGBAImageOK(tif, message) != 0 && TIFFRGBAImageBegin(&image, tif, 1, message) != 0;
    }
    ~RgbaConversion()
    {
        if (ready) {
            TIFFRGBAImageEnd(&image);
        }
    }
    RgbaConversion(const RgbaConversion&) = delete;
    RgbaConversion& operator=(const RgbaConversion&) = delete;

    TIFFRGBAImage image{};
    bool ready = false;
};

bool usualCompression(TIFF* tif)
{
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    switch (compression) {
    case COMPRESSION_NONE:
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4:
    case COMPRESSION_LZW:
    case COMPRESSION_JPEG:
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE:
    case COMPRESSION_PACKBITS:
        return true;
    default:
        return false;
    }
}

// The strip or tile OpenCV's decoder works with: a tile, or the image's
// width and the rows of a strip, the whole image where they are not set.
void openCVStrile(TIFF* tif, uint32_t width, uint32_t height, uint32_t& columns, uint32_t& rows)
{
    columns = width;
    rows = 0;
    if (TIFFIsTiled(tif)) {
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &columns);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &rows);
    } else {
        TIFFGetField(tif, TIFFTAG_ROWSPERSTRIP, &rows);
    }
    columns = columns == 0 ? width : columns;
    if (rows == 0 || (!TIFFIsTiled(tif) && rows == std::numeric_limits<uint32_t>::max())) {
        rows = height;
    }
}

// What OpenCV's decoder refuses for a colour read: no photometric
// interpretation, other bit depths than 1, 8 and 16, more than four
// samples, and strips or tiles beyond its bounds (2^24 rows or columns,
// 1 GiB of samples).
bool openCVReads(TIFF* tif, uint32_t width, uint32_t height)
{
    uint16_t photometric = 0;
    uint16_t bits = 1;
    uint16_t samples = 1;
    TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    uint32_t columns = 0;
    uint32_t rows = 0;
    openCVStrile(tif, width, height, columns, rows);
    const uint32_t maxSide = uint32_t(1) << 24;
    const quint64 sampleBytes = quint64(columns) * rows * samples * std::max(1, bits / 8);
    return TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric) != 0 && (bits == 1 || bits == 8 || bits == 16) &&
           samples <= 4 && columns <= maxSide && rows <= maxSide && sampleBytes < (quint64(1) << 30);
}

qint64 saturatingProduct(quint64 a, quint64 b)
{
    const quint64 most = quint64(std::numeric_limits<qint64>::max());
    return b != 0 && a > most / b ? qint64(most) : qint64(a * b);
}

qint64 saturatingSum(qint64 a, qint64 b)
{
    return a > std::numeric_limits<qint64>::max() - b ? std::numeric_limits<qint64>::max() : a + b;
}

// How the page is laid out and read, and what it counts against a limit.
struct TiffLayout
{
    uint32_t width = 0;
    uint32_t height = 0;
    bool tiled = false;
    // A tile, or the image width and the rows of a strip.
    uint32_t strileWidth = 0;
    uint32_t strileHeight = 0;
    // Planes read for one strip or tile, and rows converted at once (the
    // rows of a block of subsampled YCbCr).
    int planes = 1;
    uint32_t rowsPerPut = 1;
    // Strips of whole pixels are read row by row: libtiff then holds the
    // packed strip alone, not its decoded rows.
    bool byRows = false;
    // How the rows and columns libtiff gives are turned upright (see
    // setOrientation).
    bool flipRows = false;
    bool flipColumns = false;
    bool transposed = false;
    bool turned = false;
    qint64 chargedPixels = 0;
};

// As OpenCV turns libtiff's strips and tiles upright: rows for every
// orientation from the bottom and columns for every orientation from the
// right (within each tile or strip, where libtiff flips them); then the
// orientations from the left or right edge are transposed, turned half
// round as well where they start from the top right or the bottom left.
void setOrientation(int orientation, TiffLayout& layout)
{
    const int o = orientation;
    layout.flipRows =
        o == ORIENTATION_BOTRIGHT || o == ORIENTATION_BOTLEFT || o == ORIENTATION_RIGHTBOT || o == ORIENTATION_LEFTBOT;
    layout.flipColumns = o == ORIENTATION_TOPRIGHT || o == ORIENTATION_BOTRIGHT || o == ORIENTATION_RIGHTTOP ||
                         o == ORIENTATION_RIGHTBOT;
    layout.transposed = o >= ORIENTATION_LEFTTOP && o <= ORIENTATION_LEFTBOT;
    layout.turned = o == ORIENTATION_RIGHTTOP || o == ORIENTATION_LEFTBOT;
}

// libtiff's colour planes of a page stored plane by plane.
int colourPlanes(const TIFFRGBAImage& image)
{
    switch (image.photometric) {
    case PHOTOMETRIC_MINISWHITE:
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_PALETTE:
        return 1;
    default:
        return 3;
    }
}

uint32_t rowsPerPut(TIFF* tif, const TIFFRGBAImage& image)
{
    uint16_t horizontal = 1;
    uint16_t vertical = 1;
    if (image.photometric == PHOTOMETRIC_YCBCR) {
        TIFFGetFieldDefaulted(tif, TIFFTAG_YCBCRSUBSAMPLING, &horizontal, &vertical);
    }
    return std::max<uint32_t>(vertical, 1);
}

// What libtiff holds at once for the largest strip or tile, packed and,
// where it is not read row by row, decoded (the packed bytes as the file
// holds them, libjpeg's coefficients for a JPEG one), and the rows being
// converted, decoded and as RGBA.
qint64 heldBytes(TIFF* tif, const TiffLayout& layout, qint64 strileBytes, uint32_t striles)
{
    const qint64 fileBytes = qint64(TIFFGetSizeProc(tif)(TIFFClientdata(tif)));
    qint64 packed = 0;
    for (uint32_t s = 0; s < striles; ++s) {
        packed = std::max(packed, static_cast<qint64>(std::min<quint64>(TIFFGetStrileByteCount(tif, s), fileBytes)));
    }
    uint16_t compression = COMPRESSION_NONE;
    uint16_t samples = 1;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    const qint64 strilePixels = saturatingProduct(layout.strileWidth, layout.strileHeight);
    const qint64 coefficients = compression == COMPRESSION_JPEG ? saturatingProduct(strilePixels, 2 * samples) : 0;
    const qint64 decoded = layout.byRows ? 0 : saturatingProduct(strileBytes, quint64(layout.planes));
    const qint64 rgbaRows = saturatingProduct(quint64(layout.strileWidth) * layout.rowsPerPut, sizeof(uint32_t));
    const qint64 rows =
        layout.byRows ? saturatingSum(static_cast<qint64>(TIFFScanlineSize64(tif)), rgbaRows) : rgbaRows;
    return saturatingSum(saturatingSum(packed, coefficients), saturatingSum(decoded, rows));
}

// How many times a pixel and a strip or tile count for their decoder and
// conversion.
void costFactors(TIFF* tif, qint64& perPixel, qint64& perStrile)
{
    uint16_t compression = COMPRESSION_NONE;
    uint16_t photometric = PHOTOMETRIC_MINISBLACK;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    const bool jpeg = compression == COMPRESSION_JPEG;
    perPixel = (jpeg ? TiffDecoder::jpegPixelFactor : 1) *
               (photometric == PHOTOMETRIC_CIELAB ? TiffDecoder::labPixelFactor : 1);
    perStrile = TiffDecoder::pixelsPerStrile * (jpeg ? TiffDecoder::jpegStrileFactor : 1);
}

qint64 chargedPixels(TIFF* tif, const TiffLayout& layout)
{
    const quint64 across = (quint64(layout.width) + layout.strileWidth - 1) / layout.strileWidth;
    const quint64 down = (quint64(layout.height) + layout.strileHeight - 1) / layout.strileHeight;
    const qint64 covered = layout.tiled ? saturatingProduct(across * layout.strileWidth, down * layout.strileHeight)
                                        : saturatingProduct(layout.width, layout.height);
    const uint32_t striles = layout.tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    const qint64 strileBytes = static_cast<qint64>(layout.tiled ? TIFFTileSize64(tif) : TIFFStripSize64(tif));
    const qint64 decoded = saturatingProduct(quint64(strileBytes), striles) / heldBytesPerPixel;
    const qint64 held = heldBytes(tif, layout, strileBytes, striles);
    qint64 perPixel = 1;
    qint64 perStrile = 1;
    costFactors(tif, perPixel, perStrile);
    const qint64 pixels = saturatingProduct(quint64(std::max(covered, decoded)), quint64(perPixel));
    const qint64 beyondAllowance = std::max<qint64>(held - TiffDecoder::heldBytesAllowance, 0) / heldBytesPerPixel;
    return saturatingSum(saturatingSum(pixels, saturatingProduct(striles, quint64(perStrile))), beyondAllowance);
}

// The layout of a page that OpenCV reads and libtiff converts; false for
// any other.
bool readLayout(TIFF* tif, const RgbaConversion& conversion, TiffLayout& layout)
{
    if (!conversion.ready || !usualCompression(tif) || !TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &layout.width) ||
        !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &layout.height) || layout.width == 0 || layout.height == 0 ||
        layout.width > uint32_t(std::numeric_limits<int>::max()) ||
        layout.height > uint32_t(std::numeric_limits<int>::max()) || !openCVReads(tif, layout.width, layout.height)) {
        return false;
    }
    const TIFFRGBAImage& image = conversion.image;
    layout.tiled = TIFFIsTiled(tif) != 0;
    openCVStrile(tif, layout.width, layout.height, layout.strileWidth, layout.strileHeight);
    if (!layout.tiled) {
        layout.strileHeight = std::min(layout.strileHeight, layout.height);
    }
    layout.planes = image.isContig ? 1 : colourPlanes(image) + (image.alpha != 0 ? 1 : 0);
    layout.rowsPerPut = rowsPerPut(tif, image);
    layout.byRows = !layout.tiled && image.isContig && layout.rowsPerPut == 1;
    setOrientation(image.orientation, layout);
    layout.chargedPixels = chargedPixels(tif, layout);
    return true;
}

void storePixel(uint32_t pixel, uchar* out)
{
    out[0] = static_cast<uchar>(TIFFGetB(pixel));
    out[1] = static_cast<uchar>(TIFFGetG(pixel));
    out[2] = static_cast<uchar>(TIFFGetR(pixel));
}

// Converted RGBA pixels of row y from column x on into the image, upright,
// in BGR order, as OpenCV takes them from libtiff.
void storeRow(const uint32_t* abgr, uint32_t count, const TiffLayout& layout, uint32_t x, uint32_t y, cv::Mat& image)
{
    const uint32_t row = layout.flipRows ? layout.height - 1 - y : y;
    if (!layout.transposed) {
        uchar* out = image.ptr(static_cast<int>(row)) + 3 * size_t(x);
        for (uint32_t i = 0; i < count; ++i, out += 3) {
            storePixel(abgr[layout.flipColumns ? count - 1 - i : i], out);
        }
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t column = x + (layout.flipColumns ? count - 1 - i : i);
        storePixel(abgr[i], layout.turned ? image.ptr(static_cast<int>(layout.width - 1 - column)) +
                                                3 * size_t(layout.height - 1 - row)
                                          : image.ptr(static_cast<int>(column)) + 3 * size_t(row));
    }
}

// Strips of whole pixels, row by row.
bool readByRows(TIFF* tif, TIFFRGBAImage& conversion, const TiffLayout& layout, cv::Mat& image)
{
    const tmsize_t rowBytes = TIFFScanlineSize(tif);
    if (rowBytes <= 0) {
        return false;
    }
    std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
    std::vector<uint32_t> abgr(layout.width);
    for (uint32_t y = 0; y < layout.height; ++y) {
        // What a decoder leaves of a row is zero, as in OpenCV's fresh buffers.
        std::fill(row.begin(), row.end(), 0);
        if (TIFFReadScanline(tif, row.data(), y, 0) < 0) {
            return false;
        }
        conversion.put.contig(&conversion, abgr.data(), 0, y, layout.width, 1, 0, 0, row.data());
        storeRow(abgr.data(), layout.width, layout, 0, y, image);
    }
    return true;
}

// Every plane of the strip or tile at (x, y), decoded whole.
bool readStrile(TIFF* tif, const TiffLayout& layout, uint32_t x, uint32_t y, std::vector<std::vector<uint8_t>>& planes)
{
    for (int p = 0; p < layout.planes; ++p) {
        const auto sample = static_cast<uint16_t>(p);
        std::vector<uint8_t>& plane = planes[static_cast<size_t>(p)];
        std::fill(plane.begin(), plane.end(), 0);
        const tmsize_t size = static_cast<tmsize_t>(plane.size());
        const tmsize_t read = layout.tiled
                                  ? TIFFReadEncodedTile(tif, TIFFComputeTile(tif, x, y, 0, sample), plane.data(), size)
                                  : TIFFReadEncodedStrip(tif, TIFFComputeStrip(tif, y, sample), plane.data(), size);
        if (read < 0) {
            return false;
        }
    }
    return true;
}

// libtiff's conversion of rows of a decoded strip or tile, from byte at.
void putRows(TIFFRGBAImage& conversion, uint32_t* abgr, uint32_t columns, uint32_t rows, int32_t skew,
             std::vector<std::vector<uint8_t>>& planes, size_t at)
{
    if (conversion.isContig) {
        conversion.put.contig(&conversion, abgr, 0, 0, columns, rows, skew, 0, planes[0].data() + at);
        return;
    }
    const size_t colours = static_cast<size_t>(colourPlanes(conversion));
    uint8_t* red = planes[0].data() + at;
    uint8_t* green = colours > 1 ? planes[1].data() + at : red;
    uint8_t* blue = colours > 1 ? planes[2].data() + at : red;
    uint8_t* alpha = conversion.alpha != 0 ? planes[colours].data() + at : nullptr;
    conversion.put.separate(&conversion, abgr, 0, 0, columns, rows, skew, 0, red, green, blue, alpha);
}

// Tiles, and strips stored plane by plane or in blocks of rows, one strip
// or tile at a time.
bool readByStriles(TIFF* tif, TIFFRGBAImage& conversion, const TiffLayout& layout, cv::Mat& image)
{
    const tmsize_t strileBytes = layout.tiled ? TIFFTileSize(tif) : TIFFStripSize(tif);
    const tmsize_t groupBytes =
        layout.tiled ? TIFFVTileSize(tif, layout.rowsPerPut) : TIFFVStripSize(tif, layout.rowsPerPut);
    if (strileBytes <= 0 || groupBytes <= 0) {
        return false;
    }
    std::vector<std::vector<uint8_t>> planes(static_cast<size_t>(layout.planes),
                                             std::vector<uint8_t>(static_cast<size_t>(strileBytes)));
    std::vector<uint32_t> abgr(size_t(layout.strileWidth) * layout.rowsPerPut);
    for (uint32_t y = 0; y < layout.height; y += layout.strileHeight) {
        for (uint32_t x = 0; x < layout.width; x += layout.strileWidth) {
            if (!readStrile(tif, layout, x, y, planes)) {
                return false;
            }
            const uint32_t columns = std::min(layout.strileWidth, layout.width - x);
            const uint32_t rows = std::min(layout.strileHeight, layout.height - y);
            const auto skew = static_cast<int32_t>(layout.strileWidth - columns);
            for (uint32_t r = 0; r < rows; r += layout.rowsPerPut) {
                const uint32_t group = std::min(layout.rowsPerPut, rows - r);
                putRows(conversion, abgr.data(), columns, group, skew, planes,
                        size_t(r / layout.rowsPerPut) * size_t(groupBytes));
                for (uint32_t g = 0; g < group; ++g) {
                    storeRow(abgr.data() + size_t(g) * columns, columns, layout, x, y + r + g, image);
                }
            }
        }
    }
    return true;
}
}

bool TiffDecoder::isTiff(QIODevice& input)
{
    const QByteArray start = input.peek(4);
    return start == QByteArray("II*\0", 4) || start == QByteArray("MM\0*", 4) || start == QByteArray("II+\0", 4) ||
           start == QByteArray("MM\0+", 4);
}

bool TiffDecoder::readHeader(QIODevice& input, QSize& size, qint64& charged)
{
    size = QSize();
    charged = 0;
    const TiffReading reading(input, std::numeric_limits<qint64>::max());
    if (reading.tif == nullptr) {
        return false;
    }
    const RgbaConversion conversion(reading.tif);
    TiffLayout layout;
    if (!readLayout(reading.tif, conversion, layout)) {
        return false;
    }
    size = layout.transposed ? QSize(static_cast<int>(layout.height), static_cast<int>(layout.width))
                             : QSize(static_cast<int>(layout.width), static_cast<int>(layout.height));
    charged = layout.chargedPixels;
    return true;
}

bool TiffDecoder::decode(QIODevice& input, qint64 maxPixels, qint64 maxBytes, cv::Mat& image)
{
    image.release();
    const TiffReading reading(input, maxBytes);
    if (reading.tif == nullptr) {
        return false;
    }
    RgbaConversion conversion(reading.tif);
    TiffLayout layout;
    if (!readLayout(reading.tif, conversion, layout) || layout.chargedPixels > maxPixels) {
        return false;
    }
    const bool transposed = layout.transposed;
    image.create(static_cast<int>(transposed ? layout.width : layout.height),
                 static_cast<int>(transposed ? layout.height : layout.width), CV_8UC3);
    const bool read = layout.byRows ? readByRows(reading.tif, conversion.image, layout, image)
                                    : readByStriles(reading.tif, conversion.image, layout, image);
    if (!read) {
        image.release();
    }
    return read;
}
