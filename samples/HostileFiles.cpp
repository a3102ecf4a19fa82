#include "samples/HostileFiles.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <png.h>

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

void appendBytes(png_structp png, png_bytep data, size_t length)
{
    auto* bytes = static_cast<HostileFiles::Bytes*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}

void noFlush(png_structp) {}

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
    if (::symlink("/dev/zero", path.c_str()) != 0) {
        failed("symlink", path);
    }
}

HostileFiles::Bytes HostileFiles::blackPng(int width, int height)
{
    Bytes bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng could not write the black PNG");
    }
    png_set_write_fn(png, &bytes, appendBytes, noFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(width), 0);
    for (int r = 0; r < height; ++r) {
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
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
