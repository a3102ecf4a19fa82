// carvanta_worst_case [MAX_PIXELS]: one Recognize call on each of the files
// that cost the most under the decode limit (the default, or MAX_PIXELS):
// the largest images the limit lets through, in every reader's most costly
// form (Sun raster, PAM, PFM, HDR, OpenEXR, TIFF and WebP ones as large as
// what they are charged lets them be, and an OpenEXR file of the most
// chunks); files that must be refused at once (a FIFO, a device, headers
// declaring 20000 x 20000, the typical image among empty PNG chunks or JPEG
// markers up to the file limit, TIFF and WebP files that ask for much); and
// files of the typical image with contents a decoder must not unpack (PNG:
// 1000 compressed text chunks before or after the image data, compressed
// zeros past the last row up to the file limit; TIFF: compressed zeros past
// the strip; OpenEXR: the largest header allowed). Each runs as image 1, as
// image 2 and as both, beside the typical
// sample image. Prints the time of every call, the resident size before it
// (what earlier calls left to the allocator included) and the peak resident
// size of the process during the call, and the worst time and peak. Exits
// with 1 when a record is not the one its files give: images of the wrong
// size are measured with status -1, refused files fail the analysis, and
// the typical image under other contents is measured as it is.
// Then the thermal-camera CSV source on the exports that cost the most: a
// line of 3 GiB of NUL bytes, 10^9 NUL bytes and a line, one line of 300 M
// ";", 20 M cells read as a 1 x 1 frame (the long ones scaled by the decode
// limit's share of its default, sparse files where they are NULs), frame
// sizes of 50000 x 50000 and 2147483647 x 1 over 12 bytes, and the largest
// frame the limit lets through: one getFrame each, timed with its peak, and
// wrong when a frame or a refusal is not the one expected.
#include "ProcessStatus.h"

#include "carvanta/Recognize.h"
#include "lumivex/Capture/CaptureFromFlirCSV.h"
#include "lumivex/Capture/DecodeLimit.h"
#include "lumivex/Capture/ExrHeader.h"
#include "lumivex/Capture/ImageHeader.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Capture/TiffDecoder.h"
#include "lumivex/Capture/WebpDecoder.h"
#include "samples/HostileFiles.h"
#include "samples/JpegWriter.h"
#include "samples/LayeredImageMaker.h"
#include "samples/PngWriter.h"
#include "samples/RasterFiles.h"
#include "samples/TempDir.h"
#include "samples/TiffWriter.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QString>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <malloc.h>
#include <unistd.h>

namespace
{
enum class Expect
{
    Refused,   // the analysis fails
    WrongSize, // measured with status -1
    Typical    // measured like the typical image
};

struct Case
{
    std::string title;
    std::string path;
    Expect expect;
};

struct Figures
{
    double seconds;
    long residentBeforeKilobytes;
    long peakKilobytes;
    bool recordRight;
};

HostileFiles::Bytes encoded(const std::string& extension, const cv::Mat& image, const std::vector<int>& options = {})
{
    std::vector<uchar> bytes;
    if (!cv::imencode(extension, image, bytes, options)) {
        std::fprintf(stderr, "carvanta_worst_case: could not encode %s\n", extension.c_str());
        std::exit(2);
    }
    return HostileFiles::Bytes(bytes.begin(), bytes.end());
}

cv::Mat noise(cv::Size size, int type)
{
    cv::Mat image(size, type);
    cv::randu(image, 0, CV_MAT_DEPTH(type) == CV_16U ? 65536 : 256);
    return image;
}

// The widest image of nearly square shape with at most pixels pixels.
cv::Size largestWithin(long long pixels)
{
    const int cols = static_cast<int>(std::sqrt(static_cast<double>(pixels)));
    return cv::Size(cols, static_cast<int>(pixels / cols));
}

long long chargedPixels(QIODevice& input)
{
    ImageHeader header;
    return ImageHeader::read(input, header) ? header.chargedPixels : -1;
}

long long chargedPixels(const HostileFiles::Bytes& bytes)
{
    QByteArray raw(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
    QBuffer input(&raw);
    input.open(QIODevice::ReadOnly);
    return chargedPixels(input);
}

long long chargedPixelsOfFile(const std::string& path)
{
    QFile input(QString::fromStdString(path));
    return input.open(QIODevice::ReadOnly) ? chargedPixels(input) : -1;
}

// Written by make at about the largest size that counts no more than the
// limit, found from a first guess of pixels: counts grow about as the
// pixels do.
std::string largestCounted(long long pixels, long long limit, const std::string& path,
                           const std::function<void(const std::string&, cv::Size)>& make)
{
    long long tried = std::max(1LL, pixels);
    for (int attempt = 1;; ++attempt) {
        const cv::Size size = largestWithin(tried);
        make(path, size);
        const long long counted = chargedPixelsOfFile(path);
        const bool fits = counted > 0 && counted <= limit;
        if ((fits && (attempt >= 3 || counted >= limit / 100 * 97)) || size.width < 16) {
            return path;
        }
        const double scale = counted > 0 ? static_cast<double>(limit) / static_cast<double>(counted) : 0.97;
        tried = static_cast<long long>(static_cast<double>(tried) * std::min(scale, 4.0) * (fits ? 0.995 : 0.98));
    }
}

void writeTiff(const std::string& path, const cv::Mat& samples, const TiffWriter::Layout& layout, int alpha)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    TiffWriter::write(out, samples, layout, [alpha, &layout](TIFF* tif) {
        if (alpha != 0) {
            const auto kind = static_cast<uint16_t>(alpha);
            TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &kind);
        }
        // Fast to write; the noise does not pack anyway.
        if (layout.compression == COMPRESSION_ADOBE_DEFLATE) {
            TIFFSetField(tif, TIFFTAG_ZIPQUALITY, 1);
        }
        if (layout.compression == COMPRESSION_JPEG) {
            TIFFSetField(tif, TIFFTAG_JPEGQUALITY, 100);
        }
    });
}

// Noise in the layout, as large as the limit lets it count.
std::string largestTiff(const TempDir& dir, const std::string& name, long long pixels, long long limit, int type,
                        const TiffWriter::Layout& layout)
{
    return largestCounted(pixels, limit, dir.file(name), [&](const std::string& path, cv::Size size) {
        const int channels = CV_MAT_CN(type);
        writeTiff(path, noise(size, type), layout, channels == 4 ? EXTRASAMPLE_UNASSALPHA : 0);
    });
}

// Noise at the quality (lossless above 100), as large as the limit lets it count.
std::string largestWebp(const TempDir& dir, const std::string& name, long long pixels, long long limit, int type,
                        int quality)
{
    return largestCounted(pixels, limit, dir.file(name), [&](const std::string& path, cv::Size size) {
        HostileFiles::write(path, encoded(".webp", noise(size, type), {cv::IMWRITE_WEBP_QUALITY, quality}));
    });
}

// Noise (colour, or CMYK for a layout that takes it) in the layout at the
// quality, as large as the limit lets it count.
std::string largestJpeg(const TempDir& dir, const std::string& name, long long pixels, long long limit,
                        const JpegWriter::Layout& layout, int quality)
{
    return largestCounted(pixels, limit, dir.file(name), [&](const std::string& path, cv::Size size) {
        const int type = layout.inColourSpace == JCS_CMYK ? CV_8UC4 : CV_8UC3;
        HostileFiles::write(path, JpegWriter::write(noise(size, type), layout, quality));
    });
}

// A progressive colour JPEG of noise at quality 100 with the most scans a
// JPEG may have, as large as the limit lets it count.
HostileFiles::Bytes largestProgressiveJpeg(long long limit)
{
    cv::Size size = largestWithin(limit / 6);
    for (;;) {
        const HostileFiles::Bytes progressive = HostileFiles::withRepeatedLastScan(
            encoded(".jpg", noise(size, CV_8UC3), {cv::IMWRITE_JPEG_QUALITY, 100, cv::IMWRITE_JPEG_PROGRESSIVE, 1}),
            16);
        if (chargedPixels(progressive) <= limit || size.width < 16) {
            return progressive;
        }
        size = cv::Size(size.width * 97 / 100, size.height * 97 / 100);
    }
}

// The typical image with compressed zeros past its last row (of a PNG) or
// past its strip (of a TIFF), as many as the file limit leaves room for
// (about a kilobyte per mebibyte).
HostileFiles::Bytes largestWithSurplus(const cv::Mat& typical,
                                       HostileFiles::Bytes (*withSurplus)(const cv::Mat&, long long surplusMiB))
{
    const HostileFiles::Bytes probe = withSurplus(typical, 64);
    const HostileFiles::Bytes bare = withSurplus(typical, 0);
    const long long perMebibyte = static_cast<long long>(probe.size() - bare.size()) / 64 + 1;
    const long long room = (DecodeLimit::maxFileBytes() - static_cast<long long>(bare.size())) / perMebibyte;
    return withSurplus(typical, room);
}

std::string writtenFile(const TempDir& dir, const std::string& name, const HostileFiles::Bytes& bytes)
{
    HostileFiles::write(dir.file(name), bytes);
    return dir.file(name);
}

// The largest nearly square image the make gives whose file counts at most
// limit pixels, from one of limit / perPixel pixels down.
HostileFiles::Bytes largestCharged(long long limit, long long perPixel,
                                   const std::function<HostileFiles::Bytes(cv::Size)>& make)
{
    cv::Size size = largestWithin(limit / perPixel);
    for (;;) {
        const HostileFiles::Bytes bytes = make(size);
        if (chargedPixels(bytes) <= limit || size.width < 16) {
            return bytes;
        }
        size = cv::Size(size.width * 98 / 100, size.height * 98 / 100);
    }
}

// 16-bit RGBA noise in an interlaced PNG, as OpenCV writes its PNG files
// (fast compression of noise makes stored blocks all the same).
HostileFiles::Bytes interlacedPngOfNoise(cv::Size size)
{
    const cv::Mat samples = noise(size, CV_16UC4);
    return PngWriter::write({size.width, size.height, 16, PNG_COLOR_TYPE_RGBA, true},
                            [](png_structp png, png_infop) { png_set_compression_level(png, 1); },
                            [&](int row) { return samples.ptr(row); });
}

// The typical image as a PGM or PPM whose header holds one comment after
// its signature, as long as the file limit lets it be.
HostileFiles::Bytes typicalPnmUnderLongComment(const cv::Mat& typical)
{
    const HostileFiles::Bytes image = encoded(typical.channels() == 1 ? ".pgm" : ".ppm", typical);
    const auto afterSignature = image.begin() + 3;
    HostileFiles::Bytes bytes(image.begin(), afterSignature);
    const long long comment = DecodeLimit::maxFileBytes() - static_cast<long long>(image.size()) - 2;
    bytes.push_back('#');
    bytes.insert(bytes.end(), static_cast<size_t>(std::max(0LL, comment)), 'c');
    bytes.push_back('\n');
    bytes.insert(bytes.end(), afterSignature, image.end());
    return bytes;
}

HostileFiles::Bytes exrOfNoise(cv::Size size, int compression, bool half)
{
    RasterFiles::ExrLayout layout;
    layout.width = size.width;
    layout.height = size.height;
    layout.compression = compression;
    layout.half = half;
    return RasterFiles::exr(layout, 1);
}

// The typical image in OpenEXR halves (its values, 0 to 255, are exact),
// with the most attributes and header bytes allowed.
HostileFiles::Bytes typicalExrOfLargestHeader(const cv::Mat& typical)
{
    cv::Mat values;
    typical.convertTo(values, CV_32F);
    RasterFiles::ExrLayout layout;
    layout.width = typical.cols;
    layout.height = typical.rows;
    layout.channels = {"Y"};
    layout.half = true;
    layout.extraAttributes = ExrHeader::maxAttributes - 20;
    layout.textBytes = static_cast<int>(ExrHeader::maxHeaderBytes) - (1 << 20);
    return RasterFiles::exrOfImage(layout, values);
}

// How many pieces of the given size fill the file limit.
long long emptyPieces(long long pieceBytes)
{
    return (DecodeLimit::maxFileBytes() - (1 << 20)) / pieceBytes;
}

// A DWAA-compressed OpenEXR image 8 pixels wide (its chunks of 32 rows cost
// the most work each, about 50 us), of as many rows as the limit lets it
// count.
HostileFiles::Bytes exrOfMostChunkWork(long long limit)
{
    long long rows = limit / (8 * 13 + ExrHeader::chunkPixels / 32);
    for (;;) {
        const HostileFiles::Bytes bytes = exrOfNoise(cv::Size(8, static_cast<int>(rows)), 8, false);
        if (chargedPixels(bytes) <= limit || rows < 2) {
            return bytes;
        }
        rows = rows * 98 / 100;
    }
}

// The formats OpenCV decodes whose headers our readers check, at their
// costliest under the limit, and some headers that must be refused.
std::vector<Case> writeRasterCases(const std::function<std::string(const std::string&, const HostileFiles::Bytes&)>& file,
                                   long long limit, const cv::Mat& typical)
{
    const cv::Size largest = largestWithin(limit);
    const auto noiseFile = [](const char* extension, int type) {
        return [=](cv::Size size) { return encoded(extension, noise(size, type)); };
    };
    const auto exrFile = [](int compression, bool half) {
        return [=](cv::Size size) { return exrOfNoise(size, compression, half); };
    };
    const HostileFiles::Bytes typicalHeader = typicalExrOfLargestHeader(typical);
    const auto asciiFile = [](cv::Size size) {
        return encoded(".ppm", noise(size, CV_8UC3), {cv::IMWRITE_PXM_BINARY, 0});
    };
    return {
        {"PPM in ASCII, colour noise", file("ascii.ppm", largestCharged(limit, 13, asciiFile)), Expect::WrongSize},
        {"PGM, typical, comment to the file limit", file("comment.pgm", typicalPnmUnderLongComment(typical)),
         Expect::Refused},
        {"Sun raster, 32-bit noise", file("noise.ras", RasterFiles::sunRaster(noise(largest, CV_8UC3), 32, false)),
         Expect::WrongSize},
        {"PAM, 16-bit colour noise",
         file("noise16.pam", encoded(".pam", noise(largest, CV_16UC3), {cv::IMWRITE_PAM_TUPLETYPE, 4})),
         Expect::WrongSize},
        {"PFM, colour noise", file("noise.pfm", largestCharged(limit, 25, noiseFile(".pfm", CV_32FC3))),
         Expect::WrongSize},
        {"PFM, grey noise", file("grey.pfm", largestCharged(limit, 5, noiseFile(".pfm", CV_32FC1))),
         Expect::WrongSize},
        {"HDR, colour noise", file("noise.hdr", largestCharged(limit, 13, noiseFile(".hdr", CV_32FC3))),
         Expect::WrongSize},
        {"OpenEXR, float noise, ZIP", file("zip.exr", largestCharged(limit, 13, exrFile(3, false))), Expect::WrongSize},
        {"OpenEXR, float noise, PIZ", file("piz.exr", largestCharged(limit, 13, exrFile(4, false))), Expect::WrongSize},
        {"OpenEXR, half noise, DWAB", file("dwab.exr", largestCharged(limit, 7, exrFile(9, true))), Expect::WrongSize},
        {"OpenEXR, float noise, DWAA, 8 wide", file("narrow.exr", exrOfMostChunkWork(limit)), Expect::WrongSize},
        // The typical image counts three times its pixels: a small limit refuses it.
        {"OpenEXR, typical, largest header", file("header.exr", typicalHeader),
         chargedPixels(typicalHeader) <= limit ? Expect::Typical : Expect::Refused},
        {"PFM declaring 20000 x 20000",
         file("huge.pfm", RasterFiles::pfmHeader(20000, 20000, true)), Expect::Refused},
        {"HDR declaring 20000 x 20000",
         file("huge.hdr", RasterFiles::radianceHeader(20000, 20000)), Expect::Refused},
        {"OpenEXR declaring 20000 x 20000",
         file("huge.exr", RasterFiles::exrHeaderOnly([] {
                  RasterFiles::ExrLayout layout;
                  layout.width = 20000;
                  layout.height = 20000;
                  return layout;
              }())),
         Expect::Refused}};
}

// TIFF and WebP files: the costliest the limit lets through, one whose
// strip goes on past its size, and files that must be refused.
std::vector<Case> writeTiffAndWebpCases(const TempDir& dir, long long limit, const cv::Mat& typical)
{
    const auto file = [&](const std::string& name, const HostileFiles::Bytes& bytes) {
        return writtenFile(dir, name, bytes);
    };
    const HostileFiles::Bytes typicalWebp = encoded(".webp", typical, {cv::IMWRITE_WEBP_QUALITY, 101});
    const auto sparse = [](const std::string& path, cv::Size size) {
        HostileFiles::writeSparseTiff(path, size.width, size.height);
    };
    const auto stripPerRow = [](const std::string& path, cv::Size size) {
        writeTiff(path, noise(cv::Size(1, size.area()), CV_8UC1),
                  {8, PHOTOMETRIC_MINISBLACK, COMPRESSION_LZW, false, 0, 1}, 0);
    };
    return {
        {"TIFF, 16-bit RGBA, uncompressed, sparse", largestCounted(limit, limit, dir.file("sparse.tif"), sparse),
         Expect::WrongSize},
        {"TIFF, 16-bit RGBA noise, Deflate strip",
         largestTiff(dir, "strip.tif", std::min(limit, (limit + TiffDecoder::heldBytesAllowance / 8) / 2), limit,
                     CV_16UC4, {16, PHOTOMETRIC_RGB, COMPRESSION_ADOBE_DEFLATE, false, 0, 0}),
         Expect::WrongSize},
        {"TIFF, 16-bit RGBA noise, Deflate tiles",
         largestTiff(dir, "tiles.tif", limit, limit, CV_16UC4,
                     {16, PHOTOMETRIC_RGB, COMPRESSION_ADOBE_DEFLATE, false, 256, 0}),
         Expect::WrongSize},
        {"TIFF, colour noise, LZW strips",
         largestTiff(dir, "lzw.tif", limit, limit, CV_8UC3, {8, PHOTOMETRIC_RGB, COMPRESSION_LZW, false, 0, 8}),
         Expect::WrongSize},
        {"TIFF, colour noise, JPEG tiles, q100",
         largestTiff(dir, "jpeg.tif", limit / 6, limit, CV_8UC3, {8, PHOTOMETRIC_RGB, COMPRESSION_JPEG, false, 16, 0}),
         Expect::WrongSize},
        {"TIFF, colour noise, JPEG strips, q100",
         largestTiff(dir, "jpeg-strips.tif", limit / 2, limit, CV_8UC3,
                     {8, PHOTOMETRIC_RGB, COMPRESSION_JPEG, false, 0, 16}),
         Expect::WrongSize},
        {"TIFF, a strip for every row",
         largestCounted(limit / (TiffDecoder::pixelsPerStrile + 1), limit, dir.file("rows.tif"), stripPerRow),
         Expect::WrongSize},
        {"TIFF, zeros past the strip",
         file("surplus.tif", largestWithSurplus(typical, HostileFiles::greyTiffWithSurplusData)), Expect::Typical},
        {"WebP, lossy colour noise, q100",
         largestWebp(dir, "lossy.webp", limit / (1 + 5 * WebpDecoder::lossyPixelsPerByte / 4), limit, CV_8UC3, 100),
         Expect::WrongSize},
        {"WebP, lossy RGBA noise, q100",
         largestWebp(dir, "alpha.webp", limit / (1 + 2 * WebpDecoder::lossyPixelsPerByte), limit, CV_8UC4, 100),
         Expect::WrongSize},
        {"WebP, lossless RGBA noise", largestWebp(dir, "lossless.webp", limit / 3, limit, CV_8UC4, 101),
         Expect::WrongSize},
        {"TIFF declaring 20000 x 20000", file("huge.tif", HostileFiles::tiffDeclaring(20000, 20000)), Expect::Refused},
        {"TIFF of 4000 tags of one 1 MiB",
         file("tags.tif", HostileFiles::tiffWithSharedTagData(
                              TiffWriter::write(typical, {8, PHOTOMETRIC_MINISBLACK, COMPRESSION_LZW, false, 0, 16}),
                              4000, 1 << 20)),
         Expect::Refused},
        {"WebP declaring 16384 x 16384",
         file("huge.webp", HostileFiles::losslessWebpDeclaring(typicalWebp, 16384, 16384)), Expect::Refused},
        {"WebP of a million chunks", file("chunks.webp", HostileFiles::webpWithChunks(typicalWebp, 1000000)),
         Expect::Refused}};
}

std::vector<Case> writeCases(const TempDir& dir, long long limit)
{
    const cv::Size largest = largestWithin(limit);
    const auto file = [&](const std::string& name, const HostileFiles::Bytes& bytes) {
        return writtenFile(dir, name, bytes);
    };
    const cv::Mat typical = LayeredImageMaker().image();
    const HostileFiles::Bytes typicalPng = encoded(".png", typical);
    HostileFiles::Bytes noisePng = encoded(".png", noise(largest, CV_16UC4));
    const std::string noisePath = file("noise16.png", noisePng);
    // Bytes after the end of a PNG are read, never decoded.
    noisePng.resize(static_cast<size_t>(DecodeLimit::maxFileBytes()), 0);
    std::vector<Case> cases = {
        {"PNG, 16-bit RGBA noise", noisePath, Expect::WrongSize},
        {"the same, padded to the file limit", file("padded.png", noisePng), Expect::WrongSize},
        {"PNG, interlaced 16-bit RGBA noise", file("interlaced.png", largestCharged(limit, 2, interlacedPngOfNoise)),
         Expect::WrongSize},
        {"PNG, black", file("black.png", HostileFiles::blackPng(largest.width, largest.height)), Expect::WrongSize},
        {"BMP, colour noise", file("noise.bmp", encoded(".bmp", noise(largest, CV_8UC3))), Expect::WrongSize},
        {"PPM, 16-bit colour noise", file("noise16.ppm", encoded(".ppm", noise(largest, CV_16UC3))),
         Expect::WrongSize},
        {"JPEG, colour noise, quality 100",
         largestJpeg(dir, "noise.jpg", limit * 3 / 4, limit, {JCS_RGB, JCS_YCbCr, 2, 2, false, false, 0}, 100),
         Expect::WrongSize},
        {"JPEG, 4:4:4 colour noise, quality 100",
         largestJpeg(dir, "noise444.jpg", limit / 2, limit, {JCS_RGB, JCS_YCbCr, 1, 1, false, false, 0}, 100),
         Expect::WrongSize},
        {"JPEG, CMYK noise, quality 50",
         largestJpeg(dir, "cmyk.jpg", limit / 2, limit, {JCS_CMYK, JCS_CMYK, 1, 1, false, false, 0}, 50),
         Expect::WrongSize},
        {"JPEG, arithmetic 4:4:4 noise, q100",
         largestJpeg(dir, "arithmetic.jpg", limit / 30, limit, {JCS_RGB, JCS_YCbCr, 1, 1, false, true, 0}, 100),
         Expect::WrongSize},
        {"progressive JPEG, 26 scans", file("scans.jpg", largestProgressiveJpeg(limit)), Expect::WrongSize},
        {"PNG, 1000 text chunks first", file("text-first.png", HostileFiles::withCompressedText(typicalPng, false)),
         Expect::Typical},
        {"PNG, 1000 text chunks last", file("text-last.png", HostileFiles::withCompressedText(typicalPng, true)),
         Expect::Typical},
        {"PNG, zeros past the last row",
         file("surplus.png", largestWithSurplus(typical, HostileFiles::greyPngWithSurplusData)), Expect::Typical},
        {"PNG, empty chunks up to file limit", file("chunks.png", HostileFiles::withEmptyChunks(typicalPng, emptyPieces(12))),
         Expect::Refused},
        {"JPEG, empty markers up to file limit",
         file("markers.jpg", HostileFiles::withMarkers(encoded(".jpg", typical), 0, emptyPieces(4))),
         // Whatever it holds, such a file counts its bytes as coded data.
         Expect::Refused},
        {"PNG of 20000 x 20000", file("huge.png", HostileFiles::blackPng(20000, 20000)), Expect::Refused},
        {"JPEG declaring 20000 x 20000", file("huge.jpg", HostileFiles::jpegDeclaring(20000, 20000)),
         Expect::Refused},
        {"FIFO without writer", dir.file("fifo.png"), Expect::Refused},
        {"character device", dir.file("zero.png"), Expect::Refused}};
    HostileFiles::makeFifo(dir.file("fifo.png"));
    HostileFiles::linkToZeroDevice(dir.file("zero.png"));
    const std::vector<Case> raster = writeRasterCases(file, limit, typical);
    cases.insert(cases.end(), raster.begin(), raster.end());
    const std::vector<Case> tiffAndWebp = writeTiffAndWebpCases(dir, limit, typical);
    cases.insert(cases.end(), tiffAndWebp.begin(), tiffAndWebp.end());
    return cases;
}

bool rightRecord(const RecognizeResult& record, Expect expect, bool hostile1, bool hostile2)
{
    if (expect == Expect::Refused) {
        return record.flag == -1;
    }
    const int hostileStatus = expect == Expect::WrongSize ? -1 : 1;
    const auto right = [&](int image, bool hostile) {
        return record.statusCode[image] == (hostile ? hostileStatus : 1);
    };
    return record.flag == 1 && right(0, hostile1) && right(1, hostile2);
}

// Times call, which says whether its result is right, with the resident
// size before it and the peak during it.
Figures measuredOnce(const std::function<bool()>& call)
{
    ProcessStatus::resetPeakResident();
    const long before = ProcessStatus::residentKilobytes();
    const auto start = std::chrono::steady_clock::now();
    const bool right = call();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return Figures{seconds, before, ProcessStatus::peakResidentKilobytes(), right};
}

// The time of a long call on this kind of machine varies by a second from one
// run to the next: a call of a second or more is made three times and given
// by its median time, its largest peak and whether every result was right.
Figures measured(const std::function<bool()>& call)
{
    const Figures first = measuredOnce(call);
    if (first.seconds < 1) {
        return first;
    }
    std::vector<Figures> runs = {first, measuredOnce(call), measuredOnce(call)};
    std::sort(runs.begin(), runs.end(), [](const Figures& a, const Figures& b) { return a.seconds < b.seconds; });
    Figures median = runs[1];
    for (const Figures& run : runs) {
        median.peakKilobytes = std::max(median.peakKilobytes, run.peakKilobytes);
        median.recordRight = median.recordRight && run.recordRight;
    }
    return median;
}

Figures measure(const std::string& path1, const std::string& path2, const std::function<bool(const RecognizeResult&)>& right)
{
    const std::u16string utf16Path1 = QString::fromStdString(path1).toStdU16String();
    const std::u16string utf16Path2 = QString::fromStdString(path2).toStdU16String();
    return measured([&] {
        RecognizeResult record;
        std::memset(&record, 0, sizeof record);
        Recognize(reinterpret_cast<const unsigned short*>(utf16Path1.c_str()),
                  reinterpret_cast<const unsigned short*>(utf16Path2.c_str()), &record);
        return right(record);
    });
}

struct CsvCase
{
    std::string title;
    std::string path;
    int width;
    int height;
    // A frame, or else a read error.
    bool frame;
};

std::vector<CsvCase> writeCsvCases(const TempDir& dir, long long limit)
{
    // The long lines shrink with the limit, so that a run under a small one stays small.
    const double share = static_cast<double>(limit) / DecodeLimit::defaultMaxPixels;
    const auto scaled = [&](double count) { return std::max(1LL, static_cast<long long>(count * share)); };
    const auto sparse = [&](const std::string& name, long long bytes, const std::string& tail) {
        HostileFiles::writeSparse(dir.file(name), bytes, tail);
        return dir.file(name);
    };
    const auto repeated = [&](const std::string& name, const std::string& text, long long count, const std::string& tail) {
        HostileFiles::writeRepeated(dir.file(name), text, count, tail);
        return dir.file(name);
    };
    const cv::Size largest = largestWithin(limit);
    std::string row;
    for (int c = 0; c < largest.width; ++c) {
        row += c == 0 ? "" : ";";
        row += std::to_string(c % 41) + "," + std::to_string(c % 10);
    }
    return {
        {"CSV, 3 GiB of NULs in one line", sparse("nuls.csv", scaled(3.0 * (1LL << 30)), ""), 1, 2, false},
        {"CSV, 10^9 NULs, then a line", sparse("nuls-line.csv", scaled(1e9), "\n10\n"), 1, 1, true},
        {"CSV, one line of 300 M \";\"", repeated("separators.csv", ";", scaled(3e8), "\n"), 1, 1, true},
        {"CSV, 20 M cells as 1 x 1", repeated("cells.csv", "1;", scaled(2e7), "\n"), 1, 1, true},
        {"CSV, 50000 x 50000 on 12 bytes", repeated("small.csv", "10;20\n", 2, ""), 50000, 50000, false},
        {"CSV, 2147483647 x 1 on 12 bytes", dir.file("small.csv"), 2147483647, 1, false},
        {"CSV, largest frame", repeated("largest.csv", row + "\r\n", largest.height, ""), largest.width,
         largest.height, true}};
}

Figures measureCsv(const CsvCase& c)
{
    return measured([&] {
        CaptureFromFlirCSV source(QString::fromStdString(c.path), 0, 40, c.width, c.height);
        const ImgOpenCV* frame = source.getFrame();
        if (!c.frame) {
            return frame == nullptr && source.getStatus() == 1;
        }
        return frame != nullptr && frame->getDataConst()->size() == cv::Size(c.width, c.height);
    });
}

// Prints the figures of each call and keeps the worst.
struct Worst
{
    double seconds = 0;
    long peakKilobytes = 0;
    bool allRight = true;

    void add(const std::string& title, const char* as, const Figures& figures)
    {
        std::printf("%-40s %-8s %8.2f %10.1f %10.1f  %s\n", title.c_str(), as, figures.seconds,
                    figures.residentBeforeKilobytes / 1024.0, figures.peakKilobytes / 1024.0,
                    figures.recordRight ? "as expected" : "WRONG");
        seconds = std::max(seconds, figures.seconds);
        peakKilobytes = std::max(peakKilobytes, figures.peakKilobytes);
        allRight = allRight && figures.recordRight;
    }
};
}

int main(int argc, char** argv)
{
    const long long limit = argc > 1 ? std::atoll(argv[1]) : SetMaxImagePixels(0);
    if (argc > 2 || limit <= 0) {
        std::fprintf(stderr, "usage: carvanta_worst_case [MAX_PIXELS]\n");
        return 2;
    }
    SetMaxImagePixels(limit);
    const TempDir dir;
    const std::string good = dir.file("typical.png");
    LayeredImageMaker().writePng(good);
    const std::vector<Case> cases = writeCases(dir, limit);
    // Making the files left hundreds of megabytes with the allocator, and
    // gigabytes of dirty pages whose writing back would slow the first calls.
    malloc_trim(0);
    sync();

    std::printf("decode limit %lld pixels\n%-40s %-8s %8s %10s %10s  %s\n", limit, "file", "as", "seconds",
                "before MB", "peak MB", "record");
    Worst worst;
    for (const Case& c : cases) {
        const struct
        {
            const char* as;
            bool hostile1;
            bool hostile2;
        } positions[] = {{"image 1", true, false}, {"image 2", false, true}, {"both", true, true}};
        for (const auto& position : positions) {
            worst.add(c.title, position.as,
                      measure(position.hostile1 ? c.path : good, position.hostile2 ? c.path : good,
                              [&](const RecognizeResult& record) {
                                  return rightRecord(record, c.expect, position.hostile1, position.hostile2);
                              }));
        }
    }
    for (const CsvCase& c : writeCsvCases(dir, limit)) {
        worst.add(c.title, "getFrame", measureCsv(c));
    }
    std::printf("worst call: %.2f s (target under 5 s), worst peak resident size: %.1f MB (target under 400 MB)\n",
                worst.seconds, worst.peakKilobytes / 1024.0);
    return worst.allRight ? 0 : 1;
}
