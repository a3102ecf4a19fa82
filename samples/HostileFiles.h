#pragma once

#include <opencv2/core/mat.hpp>

#include <string>
#include <vector>

// Things at a path that an image reader must refuse before it reads or
// decodes much, or that a writer must replace, never write through: what no
// reader may open (a FIFO without writer, a socket, a character device),
// links to files elsewhere, and small image files whose headers ask for huge
// decodes; PNG and TIFF files of a real image whose other contents would
// cost a decoder that unpacks all of it gigabytes and minutes; and text
// files of lines that a reader must not hold. Each maker throws
// std::runtime_error when it cannot make its file.
namespace HostileFiles
{
using Bytes = std::vector<unsigned char>;

// A FIFO with no one at its other end: opening it, for reading or for
// writing, blocks.
void makeFifo(const std::string& path);
// A Unix socket bound at path and closed again: the socket file stays.
void makeSocket(const std::string& path);
// A symbolic link to /dev/zero, which reads as endless zeros.
void linkToZeroDevice(const std::string& path);
// A symbolic link at path to target, which need not exist: a writer that
// follows it writes into target.
void symbolicLink(const std::string& path, const std::string& target);
// A second name, path, for the existing file target: a writer that writes
// into the file under path changes target.
void hardLink(const std::string& path, const std::string& target);

// A real PNG of width x height black pixels, grey, written row by row:
// a few hundred bytes per million pixels, and the whole size to decode.
Bytes blackPng(int width, int height);
// A small grey JPEG whose frame header declares width x height (at most
// 65535 each): a decoder fills every missing block, so it decodes the whole
// declared size.
Bytes jpegDeclaring(int width, int height);
// The progressive JPEG with its last scan repeated copies times more.
Bytes withRepeatedLastScan(const Bytes& progressiveJpeg, int copies);

// The PNG with 1000 compressed text chunks (zTXt) just after its header or
// just before its end: the most text chunks libpng keeps, each of which
// unpacks to nearly 8 MB, the most libpng unpacks of one chunk. The file
// grows by about 8 MB.
Bytes withCompressedText(const Bytes& png, bool afterImageData);
// The PNG with count empty chunks of a private kind just after its header:
// libpng takes each in turn.
Bytes withEmptyChunks(const Bytes& png, long long count);
// The JPEG with count application markers (APP15) of dataBytes zeros each
// (at most 65533) just after its start: libjpeg takes each in turn.
Bytes withMarkers(const Bytes& jpeg, int dataBytes, long long count);
// A PNG of the 8-bit grey image whose compressed image data goes on past
// its last row, with surplusMiB mebibytes of zeros (in about a kilobyte per
// mebibyte): libpng inflates the surplus to its end after the last row.
Bytes greyPngWithSurplusData(const cv::Mat& grey, long long surplusMiB);

// A small grey TIFF whose header declares width x height, one strip of a
// few hundred bytes: a decoder fills the whole declared size.
Bytes tiffDeclaring(int width, int height);
// A 16 x 16 grey TIFF in one tile whose header declares tiles of side x
// side pixels: a decoder of whole tiles allocates one.
Bytes tiffWithTileSide(int side);
// An uncompressed 16-bit RGBA TIFF of width x height whose one strip is a
// hole of a sparse file: as costly to decode as any uncompressed TIFF of
// its size, yet it takes no space on disk.
void writeSparseTiff(const std::string& path, int width, int height);
// A TIFF of the 8-bit grey image in one Deflate strip whose data goes on
// past the strip's size, with surplusMiB mebibytes of zeros (in about a
// kilobyte per mebibyte).
Bytes greyTiffWithSurplusData(const cv::Mat& grey, long long surplusMiB);
// The TIFF with `tags` private tags more in its first directory, each of
// tagBytes bytes and all of the same bytes at the end of the file: libtiff
// reads and keeps the data of every tag.
Bytes tiffWithSharedTagData(const Bytes& tiff, int tags, long long tagBytes);

// The simple-format WebP (no extended header) with an extended header and
// `count` empty chunks of a private kind before its image data: libwebp
// takes each in turn, again for every block it is given.
Bytes webpWithChunks(const Bytes& webp, int count);
// The simple-format WebP as the one frame of an animation.
Bytes animatedWebp(const Bytes& webp);
// The simple-format lossless WebP whose header declares width x height (at
// most 16384 each): libwebp's lossless decoder holds 4 bytes for every
// declared pixel.
Bytes losslessWebpDeclaring(const Bytes& webp, int width, int height);

void write(const std::string& path, const Bytes& bytes);

// Text files of lines too long to hold, for readers that must not hold a
// line whole. A file of `bytes` NUL bytes, left as a hole that takes no
// disk, then tail: gigabytes of one line for nothing.
void writeSparse(const std::string& path, long long bytes, const std::string& tail);
// A file of text repeated count times, then tail, written a block at a time.
void writeRepeated(const std::string& path, const std::string& text, long long count, const std::string& tail);
}
