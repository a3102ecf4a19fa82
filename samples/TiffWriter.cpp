/*
 * Encodes images as TIFF into a stream through libtiff. Both public routes meet in writeTo, which
 * opens the stream, sets the layout's fields, lets the caller's hook add more, and then walks the
 * strips or tiles, asking a filler for each one's decoded bytes just before libtiff gets them.
 * write fills them by packing matrix samples, writeRaw by handing a zeroed buffer to the caller's
 * function. The fillers hold the matrix and the layout by reference, so both must last until
 * writeTo returns.
 */
#include "samples/TiffWriter.h"

#include <tiffio.hxx>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace
{
using TiffWriter::Layout;

// One strip or tile of one plane: where it lies in the image and its
// decoded bytes, which the filler fills.
struct Strile
{
    int plane;
    int x;
    int y;
    int columns; // inside the image
    int rows;
    std::vector<unsigned char> bytes;
};

using Filler = std::function<void(Strile&)>;

void failed(const char* what)
{
    throw std::runtime_error(std::string("libtiff could not ") + what);
}

void setLayout(TIFF* tif, int width, int height, int samples, const Layout& layout)
{
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, layout.bitsPerSample);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, layout.photometric);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, layout.compression);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, layout.planes ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    if (layout.tileSide > 0) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, layout.tileSide);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, layout.tileSide);
    } else {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, layout.rowsPerStrip > 0 ? layout.rowsPerStrip : height);
    }
}

// Every strip or tile of every plane, filled and written.
void writeStriles(TIFF* tif, int width, int height, int planes, const Layout& layout, const Filler& fill)
{
    const int strileWidth = layout.tileSide > 0 ? layout.tileSide : width;
    const int strileHeight = layout.tileSide > 0       ? layout.tileSide
                             : layout.rowsPerStrip > 0 ? layout.rowsPerStrip
                                                       : height;
    for (int plane = 0; plane < planes; ++plane) {
        for (int y = 0; y < height; y += strileHeight) {
            for (int x = 0; x < width; x += strileWidth) {
                // Strips and tiles at the right and bottom edges cover only what the image has
                // left: with a width of 20 and tiles of 16, the second tile starts at x 16 and has
                // 4 columns.
                Strile strile{plane, x, y, std::min(strileWidth, width - x), std::min(strileHeight, height - y), {}};
                fill(strile);
                const auto sample = static_cast<uint16_t>(plane);
                const tmsize_t size = static_cast<tmsize_t>(strile.bytes.size());
                const tmsize_t written =
                    layout.tileSide > 0
                        ? TIFFWriteEncodedTile(tif, TIFFComputeTile(tif, uint32_t(x), uint32_t(y), 0, sample),
                                               strile.bytes.data(), size)
                        : TIFFWriteEncodedStrip(tif, TIFFComputeStrip(tif, uint32_t(y), sample), strile.bytes.data(),
                                                size);
                // libtiff reports a failed write as -1 and throws nothing itself.
                if (written < 0) {
                    failed("write a strip or tile");
                }
            }
        }
    }
}

void writeTo(std::ostream& out, int width, int height, int samples, const Layout& layout,
             const TiffWriter::Configure& configure, const Filler& fill)
{
    TIFF* tif = TIFFStreamOpen("sample", &out);
    if (tif == nullptr) {
        failed("open a stream");
    }
    // The layout goes first so that the hook can add to it or override it. Both must come before
    // the first strip or tile, because libtiff refuses to change layout fields once writing has
    // begun.
    setLayout(tif, width, height, samples, layout);
    if (configure) {
        configure(tif);
    }
    try {
        // Interleaved samples need one pass over the image; separate planes need one pass per
        // sample.
        writeStriles(tif, width, height, layout.planes ? samples : 1, layout, fill);
    } catch (...) {
        // The handle is local to this function, so it has to be closed before the exception
        // leaves.
        TIFFClose(tif);
        throw;
    }
    // Closing also flushes pending data and writes the directory, so callers read the stream only
    // after this.
    TIFFClose(tif);
}

// The samples of one row, of every channel or of one (channel >= 0),
// packed at the file's bits.
void packRow(const cv::Mat& samples, int row, int x, int columns, int channel, int bits, unsigned char* out)
{
    const int channels = channel < 0 ? samples.channels() : 1;
    const int first = channel < 0 ? 0 : channel;
    for (int i = 0; i < columns; ++i) {
        for (int c = 0; c < channels; ++c) {
            // The matrix is interleaved even when the file is not. For 3 channels, x 16, i 2 and
            // channel 1, the source element is 18 * 3 + 1 = 55, and it goes to output sample 2.
            const int at = (x + i) * samples.channels() + first + c;
            const int index = i * channels + c;
            if (bits == 16) {
                const auto value = samples.ptr<uint16_t>(row)[at];
                // memcpy asks no alignment of out. The bytes stay in host order, which is what
                // libtiff expects of decoded 16-bit samples.
                std::memcpy(out + 2 * index, &value, 2);
            } else if (bits == 8) {
                out[index] = samples.ptr<uint8_t>(row)[at];
            } else if (samples.ptr<uint8_t>(row)[at] != 0) {
                // Bits fill from the high end: sample 10 sets 0x80 >> 2 = 0x20 in byte 1. Zero
                // samples write nothing, so the buffer must arrive cleared.
                out[index / 8] = static_cast<unsigned char>(out[index / 8] | (0x80 >> (index % 8)));
            }
        }
    }
}

Filler samplesFiller(const cv::Mat& samples, const Layout& layout)
{
    return [&samples, &layout](Strile& strile) {
        const int channels = layout.planes ? 1 : samples.channels();
        // A tile is coded at its full size even at the image's edge, and the part outside the
        // image stays 0. A strip has the image's width and only the rows that are left.
        const int width = layout.tileSide > 0 ? layout.tileSide : samples.cols;
        const int rows = layout.tileSide > 0 ? layout.tileSide : strile.rows;
        // Each row starts on a byte boundary, so its size is rounded up: 20 one-bit samples take
        // (20 + 7) / 8 = 3 bytes.
        const size_t rowBytes = (size_t(width) * channels * layout.bitsPerSample + 7) / 8;
        strile.bytes.assign(rowBytes * rows, 0);
        for (int r = 0; r < strile.rows; ++r) {
            packRow(samples, strile.y + r, strile.x, strile.columns, layout.planes ? strile.plane : -1,
                    layout.bitsPerSample, strile.bytes.data() + rowBytes * r);
        }
    };
}
}

TiffWriter::Bytes TiffWriter::write(const cv::Mat& samples, const Layout& layout, const Configure& configure)
{
    std::ostringstream out;
    write(out, samples, layout, configure);
    const std::string bytes = out.str();
    return Bytes(bytes.begin(), bytes.end());
}

void TiffWriter::write(std::ostream& out, const cv::Mat& samples, const Layout& layout, const Configure& configure)
{
    writeTo(out, samples.cols, samples.rows, samples.channels(), layout, configure, samplesFiller(samples, layout));
}

TiffWriter::Bytes TiffWriter::writeRaw(int width, int height, int samplesPerPixel, const Layout& layout,
                                       const Configure& configure,
                                       const std::function<void(unsigned char* data, size_t size)>& fill)
{
    std::ostringstream out;
    // The size functions below need the open handle, which writeTo keeps to itself. The configure
    // hook runs before the first fill, so it can record the handle here.
    TIFF* current = nullptr;
    writeTo(
        out, width, height, samplesPerPixel, layout,
        [&](TIFF* tif) {
            current = tif;
            if (configure) {
                configure(tif);
            }
        },
        [&](Strile& strile) {
            // Tiles all have one size, but the last strip may have fewer rows, so a strip's size
            // is asked for its own row count.
            const tmsize_t size =
                layout.tileSide > 0 ? TIFFTileSize(current) : TIFFVStripSize(current, uint32_t(strile.rows));
            strile.bytes.assign(size_t(size), 0);
            fill(strile.bytes.data(), strile.bytes.size());
        });
    const std::string bytes = out.str();
    return Bytes(bytes.begin(), bytes.end());
}
