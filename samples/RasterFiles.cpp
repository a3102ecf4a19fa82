/*
 * Builds image files in memory as byte vectors, with hand-laid headers for Sun raster, PAM, PFM
 * and Radiance and through the OpenEXR library for EXR. Both Sun raster makers get their header
 * from sunRasterWords(), and sunRaster() adds the palette and the padded rows. For EXR, exr()
 * fills a random image and passes it to exrOfImage(), which picks one of four ways of writing by
 * the layout; each takes its headers from exrHeader() and writes into a MemoryStream.
 * withNotesSize() patches finished bytes, and writeSparse() is the one function that touches the
 * disk.
 */
#include "samples/RasterFiles.h"

#include <OpenEXR/ImfChannelList.h>
#include <OpenEXR/ImfDeepFrameBuffer.h>
#include <OpenEXR/ImfDeepScanLineOutputFile.h>
#include <OpenEXR/ImfFrameBuffer.h>
#include <OpenEXR/ImfHeader.h>
#include <OpenEXR/ImfIO.h>
#include <OpenEXR/ImfIntAttribute.h>
#include <OpenEXR/ImfMultiPartOutputFile.h>
#include <OpenEXR/ImfOutputFile.h>
#include <OpenEXR/ImfOutputPart.h>
#include <OpenEXR/ImfPartType.h>
#include <OpenEXR/ImfStringAttribute.h>
#include <OpenEXR/ImfTiledOutputFile.h>
#include <Imath/half.h>

#include <opencv2/core.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace
{
using RasterFiles::Bytes;

void appendBigEndian(Bytes& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<unsigned char>(value >> shift));
    }
}

Bytes text(const std::string& characters)
{
    return Bytes(characters.begin(), characters.end());
}

Bytes sunRasterWords(int width, int height, int depth, int type, int mapType, int mapLength)
{
    Bytes bytes = {0x59, 0xA6, 0x6A, 0x95};
    // Bits are rounded up to whole bytes and then to an even count: 3 pixels of 24 bits make 9
    // bytes, stored as 10. The 64-bit type keeps width * depth from overflowing an int.
    const long long rowBytes = ((static_cast<long long>(width) * depth + 7) / 8 + 1) & ~1LL;
    // The length of the pixels, which no reader needs, wraps for huge images.
    for (const long long word : {static_cast<long long>(width), static_cast<long long>(height),
                                 static_cast<long long>(depth), rowBytes * height, static_cast<long long>(type),
                                 static_cast<long long>(mapType), static_cast<long long>(mapLength)}) {
        appendBigEndian(bytes, static_cast<uint32_t>(word));
    }
    return bytes;
}

// One row of the image as the depth stores it, padded to 16 bits.
void appendSunRasterRow(Bytes& bytes, const cv::Mat& image, int row, int depth)
{
    const size_t start = bytes.size();
    const uchar* samples = image.ptr(row);
    if (depth == 1) {
        for (int x = 0; x < image.cols; x += 8) {
            unsigned char packed = 0;
            for (int bit = 0; bit < 8 && x + bit < image.cols; ++bit) {
                // The leftmost pixel takes the highest bit: samples 255, 0, 255 give 0xA0, and
                // bits past the last column stay 0.
                packed |= samples[x + bit] > 127 ? 0x80 >> bit : 0;
            }
            bytes.push_back(packed);
        }
    } else {
        for (int x = 0; x < image.cols; ++x) {
            if (depth == 32) {
                bytes.push_back(0); // the unused byte before each pixel
            }
            const int channels = depth == 8 ? 1 : 3;
            bytes.insert(bytes.end(), samples + channels * x, samples + channels * (x + 1));
        }
    }
    // This has to agree with the rounding in sunRasterWords(), or the rows would drift from the
    // length the header implies.
    if ((bytes.size() - start) % 2 != 0) {
        bytes.push_back(0);
    }
}

// OpenEXR writes into memory through this.
class MemoryStream : public Imf::OStream
{
public:
    MemoryStream() : Imf::OStream("memory") {}

    // Writes at the current position, overwriting or growing the bytes as needed, since OpenEXR
    // goes back with seekp() to fill in its table of chunk offsets once the chunks are written. A
    // gap left by seeking past the end is filled with zeros.
    void write(const char c[], int n) override
    {
        if (at + size_t(n) > bytes.size()) {
            bytes.resize(at + size_t(n));
        }
        std::memcpy(bytes.data() + at, c, size_t(n));
        at += size_t(n);
    }
    uint64_t tellp() override { return at; }
    void seekp(uint64_t pos) override { at = pos; }

    Bytes bytes;

private:
    size_t at = 0;
};

Imf::Header exrHeader(const RasterFiles::ExrLayout& layout, int part)
{
    Imf::Header header(layout.width, layout.height);
    header.compression() = static_cast<Imf::Compression>(layout.compression);
    // The list sorts itself by name and frame buffers are matched to it by name, so the order in
    // layout.channels only decides which image channel feeds which name.
    for (const std::string& name : layout.channels) {
        header.channels().insert(name, Imf::Channel(layout.half ? Imf::HALF : Imf::FLOAT));
    }
    for (int i = 0; i < layout.extraAttributes; ++i) {
        header.insert("extra" + std::to_string(i), Imf::IntAttribute(i));
    }
    if (layout.textBytes > 0) {
        header.insert("notes", Imf::StringAttribute(std::string(size_t(layout.textBytes), 'x')));
    }
    if (layout.tileSize > 0) {
        header.setTileDescription(Imf::TileDescription(layout.tileSize, layout.tileSize,
                                                       layout.mipmaps ? Imf::MIPMAP_LEVELS : Imf::ONE_LEVEL));
    }
    // OpenEXR requires a type for deep files, and a distinct name and a type for each part of a
    // multi-part file. A plain single-part file goes without both.
    if (layout.parts > 1 || layout.deep) {
        header.setName("part" + std::to_string(part));
        header.setType(layout.deep ? Imf::DEEPSCANLINE : layout.tileSize > 0 ? Imf::TILEDIMAGE : Imf::SCANLINEIMAGE);
    }
    return header;
}

// The samples of every channel, interleaved, as floats and halves.
struct Samples
{
    // The image is continuous.
    explicit Samples(const cv::Mat& image)
        : channels(size_t(image.channels())), floats(reinterpret_cast<const float*>(image.datastart),
                                                     reinterpret_cast<const float*>(image.dataend)),
          halves(floats.begin(), floats.end())
    {
    }

    // Describes the samples to OpenEXR without copying them, so this object must outlive the
    // writing. With 3 float channels and width 16, channel c starts at byte 4c, pixels are 12
    // bytes apart and rows 192.
    Imf::FrameBuffer frame(const RasterFiles::ExrLayout& layout)
    {
        Imf::FrameBuffer buffer;
        const size_t size = layout.half ? sizeof(Imath::half) : sizeof(float);
        char* base = layout.half ? reinterpret_cast<char*>(halves.data()) : reinterpret_cast<char*>(floats.data());
        for (size_t c = 0; c < channels; ++c) {
            buffer.insert(layout.channels[c], Imf::Slice(layout.half ? Imf::HALF : Imf::FLOAT, base + c * size,
                                                         channels * size, channels * size * size_t(layout.width)));
        }
        return buffer;
    }

    size_t channels;
    // Must stay declared before halves, which is built from it: members are initialised in the
    // order of their declaration.
    std::vector<float> floats;
    std::vector<Imath::half> halves;
};

// The ranges include their last tile, hence the - 1. A 16 x 8 image in mipmapped tiles of 4 has 5
// levels, the first of 4 x 2 tiles. Every level reads from the start of the same frame buffer, so
// the smaller ones hold the upper left part of the image, not a reduced copy.
void writeTiles(Imf::TiledOutputFile& file)
{
    for (int level = 0; level < file.numLevels(); ++level) {
        file.writeTiles(0, file.numXTiles(level) - 1, 0, file.numYTiles(level) - 1, level);
    }
}

// A deep slice refers to pointers, one for each pixel and channel, that lead to the samples. With
// every count at 1, pointers[i] is simply the address of floats[i], in the same interleaved order
// as the image.
void writeDeep(MemoryStream& stream, const RasterFiles::ExrLayout& layout, Samples& samples)
{
    Imf::DeepScanLineOutputFile file(stream, exrHeader(layout, 0));
    std::vector<unsigned int> counts(size_t(layout.width) * layout.height, 1);
    std::vector<float*> pointers(counts.size() * samples.channels);
    for (size_t i = 0; i < pointers.size(); ++i) {
        pointers[i] = &samples.floats[i];
    }
    Imf::DeepFrameBuffer buffer;
    buffer.insertSampleCountSlice(Imf::Slice(Imf::UINT, reinterpret_cast<char*>(counts.data()), sizeof(unsigned int),
                                             sizeof(unsigned int) * size_t(layout.width)));
    const size_t step = sizeof(float*) * samples.channels;
    for (size_t c = 0; c < samples.channels; ++c) {
        buffer.insert(layout.channels[c], Imf::DeepSlice(Imf::FLOAT, reinterpret_cast<char*>(pointers.data() + c), step,
                                                         step * size_t(layout.width), sizeof(float)));
    }
    file.setFrameBuffer(buffer);
    file.writePixels(layout.height);
}

void writeParts(MemoryStream& stream, const RasterFiles::ExrLayout& layout, Samples& samples)
{
    // All headers are needed up front because a multi-part file begins with them. The parts then
    // follow in order, each holding the same samples.
    std::vector<Imf::Header> headers;
    for (int part = 0; part < layout.parts; ++part) {
        headers.push_back(exrHeader(layout, part));
    }
    Imf::MultiPartOutputFile file(stream, headers.data(), layout.parts);
    for (int part = 0; part < layout.parts; ++part) {
        Imf::OutputPart output(file, part);
        output.setFrameBuffer(samples.frame(layout));
        output.writePixels(layout.height);
    }
}
}

Bytes RasterFiles::sunRaster(const cv::Mat& image, int depth, bool palette)
{
    const int expected = depth <= 8 ? CV_8UC1 : CV_8UC3;
    if (image.type() != expected || (palette && depth != 8)) {
        throw std::runtime_error("no Sun raster of this image and depth");
    }
    Bytes bytes = sunRasterWords(image.cols, image.rows, depth, 1, palette ? 1 : 0, palette ? 768 : 0);
    if (palette) {
        for (int channel = 0; channel < 3; ++channel) { // all red, then green, then blue
            for (int i = 0; i < 256; ++i) {
                bytes.push_back(static_cast<unsigned char>(channel == 0 ? i : i / 2));
            }
        }
    }
    for (int row = 0; row < image.rows; ++row) {
        appendSunRasterRow(bytes, image, row, depth);
    }
    return bytes;
}

Bytes RasterFiles::sunRasterHeader(int width, int height, int type)
{
    return sunRasterWords(width, height, 24, type, 0, 0);
}

Bytes RasterFiles::pamHeader(const std::vector<std::pair<std::string, std::string>>& fields)
{
    std::string header = "P7\n";
    for (const auto& field : fields) {
        header += field.first + " " + field.second + "\n";
    }
    return text(header + "ENDHDR\n");
}

Bytes RasterFiles::pfmHeader(int width, int height, bool colour)
{
    return text(std::string(colour ? "PF" : "Pf") + "\n" + std::to_string(width) + " " + std::to_string(height) +
                "\n-1\n");
}

Bytes RasterFiles::radianceHeader(int width, int height)
{
    return text("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y " + std::to_string(height) + " +X " +
                std::to_string(width) + "\n");
}

Bytes RasterFiles::exr(const ExrLayout& layout, unsigned seed)
{
    cv::Mat image(layout.height, layout.width, CV_32FC(static_cast<int>(layout.channels.size())));
    cv::RNG random(seed);
    random.fill(image, cv::RNG::UNIFORM, 0.f, 1.f);
    return exrOfImage(layout, image);
}

Bytes RasterFiles::exrOfImage(const ExrLayout& layout, const cv::Mat& image)
{
    // frame() and writeDeep() compute their steps from the layout's width and the channel count,
    // so a mismatch would make OpenEXR read the wrong samples or run past them.
    if (image.depth() != CV_32F || image.channels() != static_cast<int>(layout.channels.size()) ||
        image.cols != layout.width || image.rows != layout.height || !image.isContinuous()) {
        throw std::runtime_error("the image does not fit the OpenEXR layout");
    }
    Samples samples(image);
    MemoryStream stream;
    if (layout.deep) {
        writeDeep(stream, layout, samples);
    } else if (layout.parts > 1) {
        writeParts(stream, layout, samples);
    } else if (layout.tileSize > 0) {
        Imf::TiledOutputFile file(stream, exrHeader(layout, 0));
        file.setFrameBuffer(samples.frame(layout));
        writeTiles(file);
    } else {
        Imf::OutputFile file(stream, exrHeader(layout, 0));
        file.setFrameBuffer(samples.frame(layout));
        file.writePixels(layout.height);
    }
    // The file objects above have gone out of scope by now. OpenEXR completes the chunk table in
    // their destructors, so the bytes must not be taken earlier.
    return stream.bytes;
}

Bytes RasterFiles::exrHeaderOnly(const ExrLayout& layout)
{
    MemoryStream stream;
    {
        // Closed without pixels: the header and a table of empty chunks.
        Imf::OutputFile file(stream, exrHeader(layout, 0));
    }
    return stream.bytes;
}

// Needs a file made with textBytes above 0, as exrHeader() adds the attribute only then.
Bytes RasterFiles::withNotesSize(const Bytes& exr, int size)
{
    // Name, type and then the size, each name ended by a NUL.
    const std::string field = std::string("notes") + '\0' + "string" + '\0';
    const auto at = std::search(exr.begin(), exr.end(), field.begin(), field.end());
    if (at == exr.end()) {
        throw std::runtime_error("no attribute \"notes\" in the OpenEXR file");
    }
    // The attribute's value keeps its real length; only the four size bytes change. 256 is written
    // as 00 01 00 00 and -1 as FF FF FF FF.
    Bytes patched = exr;
    const size_t sizeAt = size_t(at - exr.begin()) + field.size();
    for (int i = 0; i < 4; ++i) { // little-endian
        patched[sizeAt + size_t(i)] = static_cast<unsigned char>(uint32_t(size) >> (8 * i));
    }
    return patched;
}

void RasterFiles::writeSparse(const std::string& path, const Bytes& bytes, long long size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // A short write counts as a failure, and && stops at the first step that fails. ftruncate()
    // extends the file with a hole that reads as zeros, but cuts the bytes off if size is below
    // their number.
    const bool written = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                         ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    if (!written) {
        throw std::runtime_error("writing the sparse file " + path + " failed");
    }
}
