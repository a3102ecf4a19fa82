#include "samples/HostileFiles.h"

#include "samples/PngWriter.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
void failed(const std::string& what, const std::string& path)
{
    throw std::runtime_error(what + " failed for " + path);
}

void appendBigEndian(HostileFiles::Bytes& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<unsigned char>(value >> shift));
    }
}

// A PNG chunk: length, type, data and the CRC of type and data.
void appendChunk(HostileFiles::Bytes& bytes, const char* type, const HostileFiles::Bytes& data)
{
    appendBigEndian(bytes, static_cast<uint32_t>(data.size()));
    const size_t start = bytes.size();
    bytes.insert(bytes.end(), type, type + 4);
    bytes.insert(bytes.end(), data.begin(), data.end());
    appendBigEndian(bytes, static_cast<uint32_t>(crc32(0, bytes.data() + start, static_cast<uInt>(4 + data.size()))));
}

// Feeds input to the compressor and appends what it gives out.
void deflateInto(z_stream& stream, const HostileFiles::Bytes& input, int flush, HostileFiles::Bytes& out)
{
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    unsigned char block[65536];
    do {
        stream.next_out = block;
        stream.avail_out = sizeof block;
        deflate(&stream, flush);
        out.insert(out.end(), block, block + (sizeof block - stream.avail_out));
    } while (stream.avail_out == 0);
}

HostileFiles::Bytes zlibPacked(const HostileFiles::Bytes& input)
{
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    HostileFiles::Bytes packed;
    deflateInto(stream, input, Z_FINISH, packed);
    deflateEnd(&stream);
    return packed;
}

// The signature (8 bytes) and the header chunk (25) come first, the end chunk (12) last.
const size_t pngHeaderEnd = 33;
const size_t pngEndChunk = 12;

HostileFiles::Bytes insertedAt(const HostileFiles::Bytes& file, size_t at, const HostileFiles::Bytes& inserted)
{
    if (file.size() < at) {
        throw std::runtime_error("no file to insert into");
    }
    HostileFiles::Bytes result(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(at));
    result.insert(result.end(), inserted.begin(), inserted.end());
    result.insert(result.end(), file.begin() + static_cast<std::ptrdiff_t>(at), file.end());
    return result;
}

HostileFiles::Bytes repeated(const HostileFiles::Bytes& piece, long long count)
{
    HostileFiles::Bytes pieces;
    pieces.reserve(piece.size() * static_cast<size_t>(count));
    for (long long i = 0; i < count; ++i) {
        pieces.insert(pieces.end(), piece.begin(), piece.end());
    }
    return pieces;
}

// The first marker with the given code after the start of the image.
size_t markerAt(const HostileFiles::Bytes& jpeg, unsigned char code, bool last)
{
    size_t found = std::string::npos;
    for (size_t i = 2; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == code) {
            found = i;
            if (!last) {
                break;
            }
        }
    }
    if (found == std::string::npos) {
        throw std::runtime_error("JPEG marker not found");
    }
    return found;
}
}

void HostileFiles::makeFifo(const std::string& path)
{
    if (::mkfifo(path.c_str(), 0600) != 0) {
        failed("mkfifo", path);
    }
}

void HostileFiles::makeSocket(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        failed("a socket name this long", path);
    }
    std::strcpy(address.sun_path, path.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    if (!bound) {
        failed("bind", path);
    }
}

void HostileFiles::linkToZeroDevice(const std::string& path)
{
    symbolicLink(path, "/dev/zero");
}

void HostileFiles::symbolicLink(const std::string& path, const std::string& target)
{
    if (::symlink(target.c_str(), path.c_str()) != 0) {
        failed("symlink", path);
    }
}

void HostileFiles::hardLink(const std::string& path, const std::string& target)
{
    if (::link(target.c_str(), path.c_str()) != 0) {
        failed("link", path);
    }
}

HostileFiles::Bytes HostileFiles::blackPng(int width, int height)
{
    const std::vector<unsigned char> black(static_cast<size_t>(width), 0);
    return PngWriter::write(
        {width, height, 8, PNG_COLOR_TYPE_GRAY, false},
        [](png_structp png, png_infop) {
            png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
            png_set_compression_level(png, 1);
        },
        [&](int) { return black.data(); });
}

HostileFiles::Bytes HostileFiles::jpegDeclaring(int width, int height)
{
    std::vector<uchar> encoded;
    cv::imencode(".jpg", cv::Mat(16, 16, CV_8UC1, cv::Scalar(128)), encoded);
    Bytes jpeg(encoded.begin(), encoded.end());
    // Baseline frame header: marker, length (2), precision (1), height (2), width (2).
    const size_t frame = markerAt(jpeg, 0xC0, false);
    jpeg[frame + 5] = static_cast<unsigned char>(height >> 8);
    jpeg[frame + 6] = static_cast<unsigned char>(height & 0xFF);
    jpeg[frame + 7] = static_cast<unsigned char>(width >> 8);
    jpeg[frame + 8] = static_cast<unsigned char>(width & 0xFF);
    return jpeg;
}

HostileFiles::Bytes HostileFiles::withRepeatedLastScan(const Bytes& progressiveJpeg, int copies)
{
    const size_t lastScan = markerAt(progressiveJpeg, 0xDA, true);
    const size_t end = markerAt(progressiveJpeg, 0xD9, true);
    Bytes jpeg(progressiveJpeg.begin(), progressiveJpeg.begin() + static_cast<std::ptrdiff_t>(end));
    for (int i = 0; i < copies; ++i) {
        jpeg.insert(jpeg.end(), progressiveJpeg.begin() + static_cast<std::ptrdiff_t>(lastScan),
                    progressiveJpeg.begin() + static_cast<std::ptrdiff_t>(end));
    }
    jpeg.insert(jpeg.end(), progressiveJpeg.begin() + static_cast<std::ptrdiff_t>(end), progressiveJpeg.end());
    return jpeg;
}

void HostileFiles::write(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.good()) {
        failed("writing", path);
    }
}

// The signature (8 bytes) and the header chunk (25) come first, the end chunk (12) last.

HostileFiles::Bytes HostileFiles::withCompressedText(const Bytes& png, bool afterImageData)
{
    if (png.size() < pngHeaderEnd + pngEndChunk) {
        throw std::runtime_error("no PNG to add text chunks to");
    }
    // Keyword, its NUL and the compression method, then the packed text.
    Bytes text = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
    const Bytes packed = zlibPacked(Bytes(7900000, ' '));
    text.insert(text.end(), packed.begin(), packed.end());
    Bytes chunks;
    for (int i = 0; i < 1000; ++i) {
        appendChunk(chunks, "zTXt", text);
    }
    return insertedAt(png, afterImageData ? png.size() - pngEndChunk : pngHeaderEnd, chunks);
}

HostileFiles::Bytes HostileFiles::withEmptyChunks(const Bytes& png, long long count)
{
    Bytes chunk;
    appendChunk(chunk, "prVt", Bytes());
    return insertedAt(png, pngHeaderEnd, repeated(chunk, count));
}

HostileFiles::Bytes HostileFiles::withMarkers(const Bytes& jpeg, int dataBytes, long long count)
{
    // Marker, then a length that counts itself.
    Bytes marker = {0xFF, 0xEF, static_cast<unsigned char>((dataBytes + 2) >> 8),
                    static_cast<unsigned char>((dataBytes + 2) & 0xFF)};
    marker.resize(marker.size() + static_cast<size_t>(dataBytes), 0);
    // After the start-of-image marker.
    return insertedAt(jpeg, 2, repeated(marker, count));
}

HostileFiles::Bytes HostileFiles::greyPngWithSurplusData(const cv::Mat& grey, long long surplusMiB)
{
    if (grey.type() != CV_8UC1 || grey.empty()) {
        throw std::runtime_error("the image with surplus data must be 8-bit grey");
    }
    Bytes rows;
    for (int r = 0; r < grey.rows; ++r) {
        rows.push_back(0); // no filter
        rows.insert(rows.end(), grey.ptr(r), grey.ptr(r) + grey.cols);
    }
    // After a full flush the compressor starts afresh, so one packed
    // mebibyte of zeros can be repeated; the checksum at the end covers all.
    const Bytes mebibyte(1 << 20, 0);
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    Bytes data;
    deflateInto(stream, rows, Z_FULL_FLUSH, data);
    Bytes packedZeros;
    deflateInto(stream, mebibyte, Z_FULL_FLUSH, packedZeros);
    Bytes end;
    deflateInto(stream, Bytes(), Z_FINISH, end);
    deflateEnd(&stream);
    uLong checksum = adler32(adler32(0, nullptr, 0), rows.data(), static_cast<uInt>(rows.size()));
    const uLong zerosChecksum = adler32(adler32(0, nullptr, 0), mebibyte.data(), static_cast<uInt>(mebibyte.size()));
    for (long long i = 0; i < surplusMiB; ++i) {
        data.insert(data.end(), packedZeros.begin(), packedZeros.end());
        checksum = adler32_combine(checksum, zerosChecksum, static_cast<z_off_t>(mebibyte.size()));
    }
    end.resize(end.size() - 4);
    appendBigEndian(end, static_cast<uint32_t>(checksum));
    data.insert(data.end(), end.begin(), end.end());

    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    appendBigEndian(header, static_cast<uint32_t>(grey.cols));
    appendBigEndian(header, static_cast<uint32_t>(grey.rows));
    header.insert(header.end(), {8, 0, 0, 0, 0}); // 8 bits, grey, deflate, no filter method, not interlaced
    appendChunk(png, "IHDR", header);
    for (size_t at = 0; at < data.size(); at += 1 << 20) {
        const size_t length = std::min<size_t>(1 << 20, data.size() - at);
        appendChunk(png, "IDAT", Bytes(data.begin() + static_cast<std::ptrdiff_t>(at),
                                       data.begin() + static_cast<std::ptrdiff_t>(at + length)));
    }
    appendChunk(png, "IEND", Bytes());
    return png;
}

void HostileFiles::writeSparse(const std::string& path, long long bytes, const std::string& tail)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.close();
    // Past the end of the file the system reads zeros without storing them.
    if (::truncate(path.c_str(), static_cast<off_t>(bytes)) != 0) {
        failed("truncate", path);
    }
    out.open(path, std::ios::binary | std::ios::app);
    out << tail;
    if (!out.good()) {
        failed("writing", path);
    }
}

void HostileFiles::writeRepeated(const std::string& path, const std::string& text, long long count,
                                 const std::string& tail)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const long long perBlock = std::max<long long>(1, (1 << 20) / std::max<long long>(1, text.size()));
    std::string block;
    for (long long i = 0; i < perBlock; ++i) {
        block += text;
    }
    for (long long done = 0; done < count && out.good(); done += perBlock) {
        out.write(block.data(), static_cast<std::streamsize>(text.size() * std::min(perBlock, count - done)));
    }
    out << tail;
    if (!out.good()) {
        failed("writing", path);
    }
}
