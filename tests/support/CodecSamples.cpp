/*
 * Encodes sample images as PNG, TIFF and JPEG, damages encoded files, and compares what ImageRead
 * makes of a file with what OpenCV decodes. The random makers fill a matrix with samples that fit
 * the bit depth and pass it to the plain makers, which add palettes, colour keys and tags through
 * a callback given to the writer. Random content comes from seeded generators, so the same
 * arguments give the same samples and colours. Both read checks share compareRead and differ just
 * in whether the reader may refuse a file that OpenCV decodes.
 */
#include "support/CodecSamples.h"

#include "lumivex/Capture/ImageRead.h"
#include "samples/HostileFiles.h"
#include "samples/PngWriter.h"
#include "support/PixelCompare.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace
{
using CodecSamples::Bytes;

int channelsOf(int colourType)
{
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    default: // grey, palette
        return 1;
    }
}

void setPalette(png_structp png, png_infop info, const CodecSamples::PngLayout& layout, cv::RNG& random)
{
    // One entry for each index the depth can hold, so no sample points past the palette: depth 4
    // gives 16 entries for indices 0 to 15.
    const int entries = 1 << layout.bitDepth;
    std::vector<png_color> palette(static_cast<size_t>(entries));
    for (png_color& colour : palette) {
        colour = png_color{static_cast<png_byte>(random.uniform(0, 256)), static_cast<png_byte>(random.uniform(0, 256)),
                           static_cast<png_byte>(random.uniform(0, 256))};
    }
    png_set_PLTE(png, info, palette.data(), entries);
    // The alphas are drawn after the colours, so for one seed the palette is the same with and
    // without transparency.
    if (layout.transparency) {
        std::vector<png_byte> alpha(static_cast<size_t>(entries));
        for (png_byte& a : alpha) {
            a = static_cast<png_byte>(random.uniform(0, 256));
        }
        png_set_tRNS(png, info, alpha.data(), entries, nullptr);
    }
}

void setColourKey(png_structp png, png_infop info, const CodecSamples::PngLayout& layout, cv::RNG& random)
{
    // The upper bound of uniform is exclusive: at depth 16 top is 65536 and the largest key part
    // is 65535, which still fits png_uint_16.
    const int top = 1 << layout.bitDepth;
    png_color_16 key{};
    key.gray = static_cast<png_uint_16>(random.uniform(0, top));
    key.red = static_cast<png_uint_16>(random.uniform(0, top));
    key.green = static_cast<png_uint_16>(random.uniform(0, top));
    key.blue = static_cast<png_uint_16>(random.uniform(0, top));
    png_set_tRNS(png, info, nullptr, 0, &key);
}

// Chunks a decoder of the pixels may skip: they must change nothing.
void setAncillaryChunks(png_structp png, png_infop info, const CodecSamples::PngLayout& layout)
{
    png_set_gAMA(png, info, 0.45455);
    if (layout.colourType != PNG_COLOR_TYPE_PALETTE) {
        // PNG wants a significant bit count from 1 up to the sample depth: depth 8 gives 7, and
        // depth 1 stays at 1 instead of falling to 0.
        const png_byte bits = static_cast<png_byte>(layout.bitDepth > 1 ? layout.bitDepth - 1 : 1);
        png_color_8 significant{bits, bits, bits, bits, bits};
        png_set_sBIT(png, info, &significant);
    }
    // All zero is black, or palette index 0, which exists at any depth because the palette has at
    // least two entries.
    png_color_16 background{};
    png_set_bKGD(png, info, &background);
    png_set_pHYs(png, info, 2835, 2835, PNG_RESOLUTION_METER);
    png_time time{2024, 5, 17, 12, 30, 0};
    png_set_tIME(png, info, &time);
    // png_text takes pointers to non-const char, so these are arrays and not string literals.
    static char title[] = "Title", plain[] = "a plain text", comment[] = "Comment", packed[] = "a compressed text";
    static char description[] = "Description", international[] = "an international text";
    png_text texts[3] = {};
    texts[0].compression = PNG_TEXT_COMPRESSION_NONE;
    texts[0].key = title;
    texts[0].text = plain;
    // The length leaves out the terminating zero: 12 for "a plain text". The international text
    // below gives its length in itxt_length instead.
    texts[0].text_length = sizeof plain - 1;
    texts[1].compression = PNG_TEXT_COMPRESSION_zTXt;
    texts[1].key = comment;
    texts[1].text = packed;
    texts[1].text_length = sizeof packed - 1;
    texts[2].compression = PNG_ITXT_COMPRESSION_zTXt;
    texts[2].key = description;
    texts[2].text = international;
    texts[2].itxt_length = sizeof international - 1;
    png_set_text(png, info, texts, 3);
    static png_byte privateData[] = {1, 2, 3, 4};
    // The case of the letters carries meaning in PNG: the small p marks the chunk as ancillary, so
    // a decoder that does not know it may skip it, and the small r marks it as private.
    png_unknown_chunk own{{'p', 'r', 'V', 't', 0}, privateData, sizeof privateData, PNG_HAVE_IHDR};
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_ALWAYS, nullptr, 0);
    png_set_unknown_chunks(png, info, &own, 1);
}

void setColourMap(TIFF* tif, int bits, cv::RNG& random)
{
    // libtiff takes 1 << BitsPerSample entries from each of the three arrays, so `bits` has to be
    // the depth of the file itself. It copies them, so the vectors may go when this returns.
    const size_t entries = size_t(1) << bits;
    std::vector<uint16_t> red(entries);
    std::vector<uint16_t> green(entries);
    std::vector<uint16_t> blue(entries);
    for (size_t i = 0; i < entries; ++i) {
        red[i] = static_cast<uint16_t>(random.uniform(0, 65536));
        green[i] = static_cast<uint16_t>(random.uniform(0, 65536));
        blue[i] = static_cast<uint16_t>(random.uniform(0, 65536));
    }
    TIFFSetField(tif, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
}

void setTiffFields(TIFF* tif, const CodecSamples::TiffLayout& layout, cv::RNG& random)
{
    if (layout.alpha != 0) {
        const uint16_t kind = static_cast<uint16_t>(layout.alpha);
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &kind);
    }
    TIFFSetField(tif, TIFFTAG_ORIENTATION, layout.orientation);
    if (layout.file.photometric == PHOTOMETRIC_PALETTE) {
        setColourMap(tif, layout.file.bitsPerSample, random);
    }
    // Quality and colour mode are pseudo-tags of libtiff's JPEG codec, which knows them only once
    // the compression is set to JPEG.
    if (layout.file.compression == COMPRESSION_JPEG) {
        TIFFSetField(tif, TIFFTAG_JPEGQUALITY, 90);
        if (layout.file.photometric == PHOTOMETRIC_YCBCR) {
            // Lets the codec convert between RGB and YCbCr; without it the samples would be taken
            // as YCbCr already.
            TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        }
    }
}

// Gives the file to the reader through the disk and the same bytes to OpenCV in memory. With
// readMayFail, an empty result of the reader passes whatever OpenCV found.
testing::AssertionResult compareRead(const Bytes& encoded, const std::string& path, bool readMayFail)
{
    HostileFiles::write(path, encoded);
    const cv::Mat read = ImageRead().readImg(QString::fromStdString(path));
    cv::Mat decoded;
    try {
        // The orientation is ignored, so the pixels are compared in the order the file stores
        // them, not turned upright.
        decoded = cv::imdecode(encoded, cv::IMREAD_COLOR | cv::IMREAD_IGNORE_ORIENTATION);
    } catch (const cv::Exception&) {
        // A decoder that throws counts as one that found no image.
        decoded.release();
    }
    // OpenCV gives a grey PFM in one channel, whatever the flags.
    if (!decoded.empty() && decoded.channels() == 1) {
        cv::cvtColor(decoded, decoded, cv::COLOR_GRAY2BGR);
    }
    if (read.empty() && (decoded.empty() || readMayFail)) {
        return testing::AssertionSuccess();
    }
    // Just one side has an image here. A reader that finds pixels where OpenCV finds none fails
    // even with readMayFail, which excuses an empty read and nothing else.
    if (read.empty() != decoded.empty()) {
        return testing::AssertionFailure() << (read.empty() ? "the reader found no image, OpenCV one of "
                                                            : "OpenCV found no image, the reader one of ")
                                           << (read.empty() ? decoded.size() : read.size());
    }
    if (!PixelCompare::samePixels(read, decoded)) {
        return testing::AssertionFailure() << "pixels differ: " << read.size() << " type " << read.type() << " read, "
                                           << decoded.size() << " type " << decoded.type() << " decoded by OpenCV";
    }
    return testing::AssertionSuccess();
}
}

Bytes CodecSamples::tiff(const cv::Mat& samples, const TiffLayout& layout, unsigned seed)
{
    cv::RNG random(seed);
    return TiffWriter::write(samples, layout.file, [&](TIFF* tif) { setTiffFields(tif, layout, random); });
}

Bytes CodecSamples::randomTiff(int rows, int cols, const TiffLayout& layout, unsigned seed)
{
    const int bits = layout.file.bitsPerSample;
    cv::Mat samples(rows, cols, CV_MAKETYPE(bits == 16 ? CV_16U : CV_8U, layout.samples));
    cv::RNG random(seed);
    // The upper bound is exclusive, so 8 bits give 0 to 255 and 16 bits 0 to 65535. Depths below 8
    // still take a whole matrix element per sample.
    random.fill(samples, cv::RNG::UNIFORM, 0, 1 << bits);
    // The next seed keeps the palette colours from repeating the random sequence that made the
    // samples.
    return tiff(samples, layout, seed + 1);
}

Bytes CodecSamples::png(const cv::Mat& samples, const PngLayout& layout, unsigned seed)
{
    cv::RNG random(seed);
    const auto chunks = [&](png_structp png, png_infop info) {
        // A palette image carries its transparency as alphas per entry, set in setPalette; a
        // colour key is for grey and RGB. PNG allows no tRNS chunk beside an alpha channel, so
        // those types must come with transparency off.
        if (layout.colourType == PNG_COLOR_TYPE_PALETTE) {
            setPalette(png, info, layout, random);
        } else if (layout.transparency) {
            setColourKey(png, info, layout, random);
        }
        if (layout.ancillary) {
            setAncillaryChunks(png, info, layout);
        }
    };
    return PngWriter::write({samples.cols, samples.rows, layout.bitDepth, layout.colourType, layout.interlaced}, chunks,
                            [&](int row) { return samples.ptr(row); });
}

Bytes CodecSamples::randomPng(int rows, int cols, const PngLayout& layout, unsigned seed)
{
    const int depth = layout.bitDepth == 16 ? CV_16U : CV_8U;
    cv::Mat samples(rows, cols, CV_MAKETYPE(depth, channelsOf(layout.colourType)));
    cv::RNG random(seed);
    random.fill(samples, cv::RNG::UNIFORM, 0, 1 << layout.bitDepth);
    return png(samples, layout, seed + 1);
}

Bytes CodecSamples::jpeg(const cv::Mat& image, const JpegLayout& layout)
{
    return JpegWriter::write(image, layout, 85);
}

ImageHeader CodecSamples::headerOf(const Bytes& encoded)
{
    QByteArray raw(reinterpret_cast<const char*>(encoded.data()), static_cast<int>(encoded.size()));
    // QBuffer works on `raw` itself and not on a copy, so `raw` has to outlive it.
    QBuffer input(&raw);
    input.open(QIODevice::ReadOnly);
    ImageHeader header;
    ImageHeader::read(input, header);
    return header;
}

Bytes CodecSamples::cutOrFlipped(const Bytes& encoded, int variant, cv::RNG& random)
{
    Bytes broken = encoded;
    // `encoded` must not be empty, since an odd variant indexes it. The position is at most size -
    // 1, so a cut drops at least one byte and may leave none.
    const int at = random.uniform(0, static_cast<int>(encoded.size()));
    if (variant % 2 == 0) {
        broken.resize(static_cast<size_t>(at));
    } else {
        // XOR with 1 to 255 changes the byte for certain; a 0 would leave the file intact.
        broken[static_cast<size_t>(at)] ^= static_cast<unsigned char>(random.uniform(1, 256));
    }
    return broken;
}

testing::AssertionResult CodecSamples::readAsOpenCVDecodes(const Bytes& encoded, const std::string& path)
{
    return compareRead(encoded, path, false);
}

testing::AssertionResult CodecSamples::readAsOpenCVDecodesOrNotAtAll(const Bytes& encoded, const std::string& path)
{
    return compareRead(encoded, path, true);
}
