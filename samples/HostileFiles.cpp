/*
 * Builds inputs that strain an image reader: special file system entries, and PNG, JPEG, TIFF and
 * WebP data that declare huge sizes, carry floods of chunks or unpack to far more than the image
 * needs. The functions returning Bytes work in memory and leave storing to write; the others
 * create their path directly. The helpers assemble chunks and directories with valid lengths and
 * checksums, so a reader gets past those and meets the oversized part. Failures the code detects
 * are thrown as exceptions.
 */
#include "samples/HostileFiles.h"

#include "samples/PngWriter.h"
#include "samples/TiffWriter.h"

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
#include <sys/types.h>
#include <unistd.h>

namespace
{
// Never returns, so callers need no exit of their own after it.
void failed(const std::string& what, const std::string& path)
{
    throw std::runtime_error(what + " failed for " + path);
}

void appendBigEndian(HostileFiles::Bytes& bytes, uint32_t value)
{
    // The most significant byte goes first: 258 becomes 0, 0, 1, 2.
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<unsigned char>(value >> shift));
    }
}

// A PNG chunk: length, type, data and the CRC of type and data.
void appendChunk(HostileFiles::Bytes& bytes, const char* type, const HostileFiles::Bytes& data)
{
    appendBigEndian(bytes, static_cast<uint32_t>(data.size()));
    // Noted after the length is written, because the CRC leaves the length out. A chunk without
    // data still takes 12 bytes.
    const size_t start = bytes.size();
    bytes.insert(bytes.end(), type, type + 4);
    bytes.insert(bytes.end(), data.begin(), data.end());
    appendBigEndian(bytes, static_cast<uint32_t>(crc32(0, bytes.data() + start, static_cast<uInt>(4 + data.size()))));
}

// Feeds input to the compressor and appends what it gives out.
void deflateInto(z_stream& stream, const HostileFiles::Bytes& input, int flush, HostileFiles::Bytes& out)
{
    // The cast is for zlib's non-const input pointer; deflate does not write to its input.
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    unsigned char block[65536];
    // A completely filled block may mean more output is waiting, so the loop goes on until deflate
    // leaves room.
    do {
        stream.next_out = block;
        stream.avail_out = sizeof block;
        deflate(&stream, flush);
        out.insert(out.end(), block, block + (sizeof block - stream.avail_out));
    } while (stream.avail_out == 0);
}

HostileFiles::Bytes zlibPacked(const HostileFiles::Bytes& input)
{
    // Zeroed allocator fields make zlib use its own allocation functions.
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    HostileFiles::Bytes packed;
    deflateInto(stream, input, Z_FINISH, packed);
    deflateEnd(&stream);
    return packed;
}

// The signature (8 bytes) and the header chunk (25) come first, the end chunk (12) last.
const size_t pngHeaderEnd = 33;
// Four bytes each for length, type and CRC, with no data between.
const size_t pngEndChunk = 12;

HostileFiles::Bytes insertedAt(const HostileFiles::Bytes& file, size_t at, const HostileFiles::Bytes& inserted)
{
    // A position equal to the file's size is allowed and appends.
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
    // Reserving once avoids regrowing for large counts. The count must not be negative, as the
    // cast would turn it into a huge size; 0 gives an empty result.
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
    // Starts behind the two-byte start marker and looks at each byte pair without following
    // segment lengths. Inside scan data JPEG puts 00 or a restart code after an FF byte, so C0, DA
    // or D9 found there is a real marker.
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
HostileFiles::Bytes packedZeros(z_stream& stream, const HostileFiles::Bytes& mebibyte)
{
    HostileFiles::Bytes packed;
    // The full flush ends on a byte boundary and forgets earlier data, so the block refers to
    // nothing before it and unpacks the same wherever it is repeated. The stream must have been
    // flushed the same way before this call.
    deflateInto(stream, mebibyte, Z_FULL_FLUSH, packed);
    return packed;
}

// The data packed by zlib, then surplusMiB mebibytes of zeros packed after
// it in the same stream. After a full flush the compressor starts afresh,
// so one packed mebibyte of zeros can be repeated; the checksum at the end
// covers all.
HostileFiles::Bytes zlibPackedWithZeros(const HostileFiles::Bytes& input, long long surplusMiB)
{
    const HostileFiles::Bytes mebibyte(1 << 20, 0);
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    HostileFiles::Bytes data;
    // This first piece also carries the two-byte zlib header, so it has to stay in front.
    deflateInto(stream, input, Z_FULL_FLUSH, data);
    const HostileFiles::Bytes zeros = packedZeros(stream, mebibyte);
    HostileFiles::Bytes end;
    // Finishing without input yields the closing block and the four-byte checksum.
    deflateInto(stream, HostileFiles::Bytes(), Z_FINISH, end);
    deflateEnd(&stream);
    // The inner call with a null buffer returns Adler-32's starting value.
    uLong checksum = adler32(adler32(0, nullptr, 0), input.data(), static_cast<uInt>(input.size()));
    const uLong zerosChecksum = adler32(adler32(0, nullptr, 0), mebibyte.data(), static_cast<uInt>(mebibyte.size()));
    for (long long i = 0; i < surplusMiB; ++i) {
        data.insert(data.end(), zeros.begin(), zeros.end());
        // Combines the two checksums as if the data had been joined, without reading the zeros
        // again. For a surplus of 3 it runs three times, matching the three blocks appended.
        checksum = adler32_combine(checksum, zerosChecksum, static_cast<z_off_t>(mebibyte.size()));
    }
    // zlib's own checksum covers the input and exactly one mebibyte of zeros, so it is cut off and
    // replaced by the one for the real number of repeats.
    end.resize(end.size() - 4);
    appendBigEndian(end, static_cast<uint32_t>(checksum));
    data.insert(data.end(), end.begin(), end.end());
    return data;
}

uint32_t readLittle32(const HostileFiles::Bytes& bytes, size_t at)
{
    // The bytes 2C 01 00 00 read as 300. Access through at() throws on a file that is too short
    // instead of reading past its end.
    return uint32_t(bytes.at(at)) | uint32_t(bytes.at(at + 1)) << 8 | uint32_t(bytes.at(at + 2)) << 16 |
           uint32_t(bytes.at(at + 3)) << 24;
}

uint16_t readLittle16(const HostileFiles::Bytes& bytes, size_t at)
{
    return static_cast<uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8);
}

void putLittle32(HostileFiles::Bytes& bytes, size_t at, uint32_t value)
{
    // Overwrites existing bytes and never grows the vector.
    for (int i = 0; i < 4; ++i) {
        bytes.at(at + static_cast<size_t>(i)) = static_cast<unsigned char>(value >> (8 * i));
    }
}

void appendLittleEndian(HostileFiles::Bytes& bytes, uint32_t value, int width)
{
    // Writes the low bytes and drops the rest: 300 at width 2 becomes 2C 01.
    for (int i = 0; i < width; ++i) {
        bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

void appendLittleEndian24(HostileFiles::Bytes& bytes, uint32_t value)
{
    appendLittleEndian(bytes, value, 3);
}

// An entry of a little-endian classic TIFF directory: a value of up to 4
// bytes in place, or the offset of the values.
struct TiffEntry
{
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    uint32_t value;
};

std::vector<TiffEntry> firstDirectory(const HostileFiles::Bytes& tiff)
{
    // Comparing four bytes takes in the literal's closing NUL, which is the high byte of the
    // version number 42.
    if (tiff.size() < 8 || std::memcmp(tiff.data(), "II*", 4) != 0) {
        throw std::runtime_error("no little-endian classic TIFF");
    }
    const size_t at = readLittle32(tiff, 4);
    std::vector<TiffEntry> entries(readLittle16(tiff, at));
    for (size_t i = 0; i < entries.size(); ++i) {
        // Entries follow the two-byte entry count at 12 bytes each, so the third starts at 26
        // bytes from the directory's beginning.
        const size_t entry = at + 2 + 12 * i;
        // The value is taken as four raw bytes whatever its type. Written back unchanged, it means
        // the same, be it a short number or an offset.
        entries[i] = {readLittle16(tiff, entry), readLittle16(tiff, entry + 2), readLittle32(tiff, entry + 4),
                      readLittle32(tiff, entry + 8)};
    }
    return entries;
}

void setEntry(std::vector<TiffEntry>& entries, const TiffEntry& entry)
{
    // TIFF wants its tags in ascending order. The search relies on that order, and replacing or
    // inserting at the found place keeps it.
    const auto at = std::lower_bound(entries.begin(), entries.end(), entry.tag,
                                     [](const TiffEntry& e, uint16_t tag) { return e.tag < tag; });
    if (at != entries.end() && at->tag == entry.tag) {
        *at = entry;
    } else {
        entries.insert(at, entry);
    }
}

void appendDirectory(HostileFiles::Bytes& tiff, const std::vector<TiffEntry>& entries)
{
    appendLittleEndian(tiff, static_cast<uint32_t>(entries.size()), 2);
    for (const TiffEntry& entry : entries) {
        appendLittleEndian(tiff, entry.tag, 2);
        appendLittleEndian(tiff, entry.type, 2);
        appendLittleEndian(tiff, entry.count, 4);
        appendLittleEndian(tiff, entry.value, 4);
    }
    appendLittleEndian(tiff, 0, 4); // no next directory
}

// The TIFF with the given first directory in place of its own, written at
// its end; the data the entries point at stays where it is.
HostileFiles::Bytes withFirstDirectory(const HostileFiles::Bytes& tiff, const std::vector<TiffEntry>& entries)
{
    HostileFiles::Bytes result = tiff;
    // A directory must begin on an even offset, so an odd size gains one byte: 13 becomes 14.
    result.resize((result.size() + 1) & ~size_t(1), 0);
    // Set before the directory is appended, while the size is still the place where it will start.
    // The old directory's bytes remain, but the header no longer points at them.
    putLittle32(result, 4, static_cast<uint32_t>(result.size()));
    appendDirectory(result, entries);
    return result;
}

// A little-endian classic TIFF of the data at byte 8 and the directory
// after it.
HostileFiles::Bytes classicTiff(const std::vector<TiffEntry>& entries, const HostileFiles::Bytes& data)
{
    // The offset 8 is provisional; withFirstDirectory overwrites it once the data's length is
    // known.
    HostileFiles::Bytes tiff = {'I', 'I', 42, 0, 8, 0, 0, 0};
    tiff.insert(tiff.end(), data.begin(), data.end());
    return withFirstDirectory(tiff, entries);
}

void appendWebpChunk(HostileFiles::Bytes& bytes, const char* kind, const HostileFiles::Bytes& payload)
{
    bytes.insert(bytes.end(), kind, kind + 4);
    appendLittleEndian(bytes, static_cast<uint32_t>(payload.size()), 4);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    // RIFF chunks are padded to an even length, and the size field written above does not count
    // the padding.
    if (payload.size() % 2 != 0) {
        bytes.push_back(0);
    }
}

HostileFiles::Bytes riffWebp(const HostileFiles::Bytes& chunks)
{
    HostileFiles::Bytes riff = {'R', 'I', 'F', 'F'};
    // The size covers the four letters WEBP and the chunks, but not the eight bytes of RIFF and
    // the size itself.
    appendLittleEndian(riff, static_cast<uint32_t>(4 + chunks.size()), 4);
    riff.insert(riff.end(), {'W', 'E', 'B', 'P'});
    riff.insert(riff.end(), chunks.begin(), chunks.end());
    return riff;
}

// The image chunk of a simple-format WebP, header included.
HostileFiles::Bytes webpImageChunk(const HostileFiles::Bytes& webp)
{
    // Twelve bytes of RIFF header and eight of chunk header must be there before the kind can be
    // compared.
    if (webp.size() < 20 ||
        (std::memcmp(webp.data() + 12, "VP8 ", 4) != 0 && std::memcmp(webp.data() + 12, "VP8L", 4) != 0)) {
        throw std::runtime_error("no simple-format WebP");
    }
    return HostileFiles::Bytes(webp.begin() + 12, webp.end());
}

// The size a simple-format WebP's image chunk declares.
void webpSize(const HostileFiles::Bytes& webp, int& width, int& height)
{
    // The call also rejects other layouts. The fourth letter of the kind tells lossless (L) from
    // lossy (a space).
    if (webpImageChunk(webp)[3] == 'L') {
        // Byte 21 follows the 20 header bytes and the lossless signature byte. Width and height
        // are stored less one, in 14 bits each.
        const uint32_t bits = readLittle32(webp, 21);
        width = static_cast<int>((bits & 0x3FFF) + 1);
        height = static_cast<int>((bits >> 14 & 0x3FFF) + 1);
    } else {
        // After the frame tag (3 bytes) and the start code (3).
        width = readLittle16(webp, 26) & 0x3FFF;
        // The mask removes the two scaling bits above the size; unlike the lossless form, nothing
        // is added.
        height = readLittle16(webp, 28) & 0x3FFF;
    }
}

// The extended header chunk for the WebP's size, with the given flags.
HostileFiles::Bytes extendedWebpHeader(const HostileFiles::Bytes& webp, unsigned char flags)
{
    int width = 0;
    int height = 0;
    webpSize(webp, width, height);
    HostileFiles::Bytes payload = {flags, 0, 0, 0};
    // The extended header stores sizes less one in three bytes: a width of 640 is written as 7F 02
    // 00.
    appendLittleEndian24(payload, static_cast<uint32_t>(width - 1));
    appendLittleEndian24(payload, static_cast<uint32_t>(height - 1));
    HostileFiles::Bytes chunk;
    appendWebpChunk(chunk, "VP8X", payload);
    return chunk;
}
}

void HostileFiles::makeFifo(const std::string& path)
{
    // Opening such a pipe for reading normally blocks until someone opens it for writing. A path
    // that already exists makes the call fail.
    if (::mkfifo(path.c_str(), 0600) != 0) {
        failed("mkfifo", path);
    }
}

void HostileFiles::makeSocket(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Equality is refused as well, because the closing NUL needs a place. The test must come
    // before the copy, which has no bound of its own.
    if (path.size() >= sizeof address.sun_path) {
        failed("a socket name this long", path);
    }
    std::strcpy(address.sun_path, path.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Binding creates the entry in the file system, and it stays there after the descriptor is
    // closed.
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
    // Reading through this link never reaches an end of file.
    symbolicLink(path, "/dev/zero");
}

void HostileFiles::symbolicLink(const std::string& path, const std::string& target)
{
    // The system call takes the target first, the reverse of this function. The target need not
    // exist.
    if (::symlink(target.c_str(), path.c_str()) != 0) {
        failed("symlink", path);
    }
}

void HostileFiles::hardLink(const std::string& path, const std::string& target)
{
    // Unlike a symbolic link, this needs an existing target on the same file system.
    if (::link(target.c_str(), path.c_str()) != 0) {
        failed("link", path);
    }
}

HostileFiles::Bytes HostileFiles::blackPng(int width, int height)
{
    // One row serves the whole image, so the uncompressed pixels take width bytes of memory, not
    // width times height.
    const std::vector<unsigned char> black(static_cast<size_t>(width), 0);
    return PngWriter::write(
        {width, height, 8, PNG_COLOR_TYPE_GRAY, false},
        [](png_structp png, png_infop) {
            // Zeros pack well without filtering, so the cheapest settings are enough even for very
            // large images.
            png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
            png_set_compression_level(png, 1);
        },
        [&](int) { return black.data(); });
}

HostileFiles::Bytes HostileFiles::jpegDeclaring(int width, int height)
{
    std::vector<uchar> encoded;
    // A real 16x16 image supplies valid tables and scan data; afterwards only the declared size is
    // changed.
    cv::imencode(".jpg", cv::Mat(16, 16, CV_8UC1, cv::Scalar(128)), encoded);
    Bytes jpeg(encoded.begin(), encoded.end());
    // Baseline frame header: marker, length (2), precision (1), height (2), width (2).
    const size_t frame = markerAt(jpeg, 0xC0, false);
    // The height begins five bytes after the marker's start, high byte first. The two-byte fields
    // hold at most 65535; 640 is stored as 02 80.
    jpeg[frame + 5] = static_cast<unsigned char>(height >> 8);
    jpeg[frame + 6] = static_cast<unsigned char>(height & 0xFF);
    jpeg[frame + 7] = static_cast<unsigned char>(width >> 8);
    jpeg[frame + 8] = static_cast<unsigned char>(width & 0xFF);
    return jpeg;
}

HostileFiles::Bytes HostileFiles::withRepeatedLastScan(const Bytes& progressiveJpeg, int copies)
{
    // The last scan runs from its marker up to the end marker, and that stretch is what gets
    // copied.
    const size_t lastScan = markerAt(progressiveJpeg, 0xDA, true);
    const size_t end = markerAt(progressiveJpeg, 0xD9, true);
    // This part already contains the last scan once, so the result has copies more scans than the
    // input, and 0 copies give the input back.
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
    // A file that could not be opened is caught here too, since the stream is then already in a
    // failed state.
    if (!out.good()) {
        failed("writing", path);
    }
}

// The signature (8 bytes) and the header chunk (25) come first, the end chunk (12) last.

HostileFiles::Bytes HostileFiles::withCompressedText(const Bytes& png, bool afterImageData)
{
    // At least 45 bytes are needed, or the two insertion points would overlap or lie outside the
    // data.
    if (png.size() < pngHeaderEnd + pngEndChunk) {
        throw std::runtime_error("no PNG to add text chunks to");
    }
    // Keyword, its NUL and the compression method, then the packed text.
    Bytes text = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
    // Packed once and reused in the 1000 chunks, which together unpack to 7.9 billion characters.
    const Bytes packed = zlibPacked(Bytes(7900000, ' '));
    text.insert(text.end(), packed.begin(), packed.end());
    Bytes chunks;
    for (int i = 0; i < 1000; ++i) {
        appendChunk(chunks, "zTXt", text);
    }
    // The chunks go either right after the header or just before the end chunk, so a reader meets
    // them before or after the pixels.
    return insertedAt(png, afterImageData ? png.size() - pngEndChunk : pngHeaderEnd, chunks);
}

HostileFiles::Bytes HostileFiles::withEmptyChunks(const Bytes& png, long long count)
{
    Bytes chunk;
    // The small first letter marks the chunk as ancillary, so a decoder that does not know it may
    // skip it. At 12 bytes each, a million make 12 MB.
    appendChunk(chunk, "prVt", Bytes());
    return insertedAt(png, pngHeaderEnd, repeated(chunk, count));
}

HostileFiles::Bytes HostileFiles::withMarkers(const Bytes& jpeg, int dataBytes, long long count)
{
    // Marker, then a length that counts itself.
    Bytes marker = {0xFF, 0xEF, static_cast<unsigned char>((dataBytes + 2) >> 8),
                    static_cast<unsigned char>((dataBytes + 2) & 0xFF)};
    // With dataBytes 0 the marker is four bytes long and its length field says 2. The field's 16
    // bits allow at most 65533 data bytes.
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
        // Rows are fetched one by one, so an image whose rows are not adjacent in memory works
        // too.
        rows.insert(rows.end(), grey.ptr(r), grey.ptr(r) + grey.cols);
    }
    const Bytes data = zlibPackedWithZeros(rows, surplusMiB);
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    // The header declares just the image's own size, which is what turns the zeros packed behind
    // the rows into surplus.
    appendBigEndian(header, static_cast<uint32_t>(grey.cols));
    appendBigEndian(header, static_cast<uint32_t>(grey.rows));
    header.insert(header.end(), {8, 0, 0, 0, 0}); // 8 bits, grey, deflate, no filter method, not interlaced
    appendChunk(png, "IHDR", header);
    // PNG joins its data chunks into one zlib stream, so the cuts may fall anywhere. Data of 2.5
    // MiB becomes three chunks, the last of them half a mebibyte.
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
    // Creates or empties the file and closes it, because truncate below works on an existing path.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.close();
    // Past the end of the file the system reads zeros without storing them.
    if (::truncate(path.c_str(), static_cast<off_t>(bytes)) != 0) {
        failed("truncate", path);
    }
    // Append mode keeps the zeros and puts the tail behind them, for a total of bytes plus the
    // tail's length.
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
    // Whole repeats of the text up to about one mebibyte, but at least one. Three characters give
    // 349525 repeats; the inner maximum avoids dividing by zero for an empty text.
    const long long perBlock = std::max<long long>(1, (1 << 20) / std::max<long long>(1, text.size()));
    std::string block;
    for (long long i = 0; i < perBlock; ++i) {
        block += text;
    }
    for (long long done = 0; done < count && out.good(); done += perBlock) {
        // The last block is cut to what remains: a million repeats of three characters are written
        // as 349525, 349525 and 300950.
        out.write(block.data(), static_cast<std::streamsize>(text.size() * std::min(perBlock, count - done)));
    }
    out << tail;
    if (!out.good()) {
        failed("writing", path);
    }
}

HostileFiles::Bytes HostileFiles::tiffDeclaring(int width, int height)
{
    const Bytes small = TiffWriter::write(cv::Mat::zeros(16, 16, CV_8UC1),
                                          {8, PHOTOMETRIC_MINISBLACK, COMPRESSION_ADOBE_DEFLATE, false, 0, 0});
    std::vector<TiffEntry> entries = firstDirectory(small);
    setEntry(entries, {TIFFTAG_IMAGEWIDTH, TIFF_LONG, 1, static_cast<uint32_t>(width)});
    setEntry(entries, {TIFFTAG_IMAGELENGTH, TIFF_LONG, 1, static_cast<uint32_t>(height)});
    // Rows per strip grow with the height, so the single strip entry still spans the declared
    // image while its data stays that of 16 rows.
    setEntry(entries, {TIFFTAG_ROWSPERSTRIP, TIFF_LONG, 1, static_cast<uint32_t>(height)});
    return withFirstDirectory(small, entries);
}

HostileFiles::Bytes HostileFiles::tiffWithTileSide(int side)
{
    const Bytes small = TiffWriter::write(cv::Mat::zeros(16, 16, CV_8UC1),
                                          {8, PHOTOMETRIC_MINISBLACK, COMPRESSION_ADOBE_DEFLATE, false, 16, 0});
    std::vector<TiffEntry> entries = firstDirectory(small);
    // The image size, tile offsets and packed data stay as they were; just the declared tile
    // dimensions change.
    setEntry(entries, {TIFFTAG_TILEWIDTH, TIFF_LONG, 1, static_cast<uint32_t>(side)});
    setEntry(entries, {TIFFTAG_TILELENGTH, TIFF_LONG, 1, static_cast<uint32_t>(side)});
    return withFirstDirectory(small, entries);
}

void HostileFiles::writeSparseTiff(const std::string& path, int width, int height)
{
    // The four sample sizes at byte 8, the directory after them, the strip far behind.
    const uint32_t stripAt = 4096;
    // Four samples of two bytes make 8 bytes a pixel, so 1000x1000 needs 8,000,000. The product is
    // formed in 64 bits so the limit test below sees its true size.
    const uint64_t stripBytes = uint64_t(width) * uint64_t(height) * 8;
    const Bytes sampleBits = {16, 0, 16, 0, 16, 0, 16, 0};
    // Four sample sizes do not fit in an entry's four bytes, so that entry's value is their
    // offset, 8. The entries are listed by ascending tag because classicTiff writes them in the
    // order given.
    const Bytes tiff = classicTiff({{TIFFTAG_IMAGEWIDTH, TIFF_LONG, 1, static_cast<uint32_t>(width)},
                                    {TIFFTAG_IMAGELENGTH, TIFF_LONG, 1, static_cast<uint32_t>(height)},
                                    {TIFFTAG_BITSPERSAMPLE, TIFF_SHORT, 4, 8},
                                    {TIFFTAG_COMPRESSION, TIFF_SHORT, 1, COMPRESSION_NONE},
                                    {TIFFTAG_PHOTOMETRIC, TIFF_SHORT, 1, PHOTOMETRIC_RGB},
                                    {TIFFTAG_STRIPOFFSETS, TIFF_LONG, 1, stripAt},
                                    {TIFFTAG_SAMPLESPERPIXEL, TIFF_SHORT, 1, 4},
                                    {TIFFTAG_ROWSPERSTRIP, TIFF_LONG, 1, static_cast<uint32_t>(height)},
                                    {TIFFTAG_STRIPBYTECOUNTS, TIFF_LONG, 1, static_cast<uint32_t>(stripBytes)},
                                    {TIFFTAG_PLANARCONFIG, TIFF_SHORT, 1, PLANARCONFIG_CONTIG},
                                    {TIFFTAG_EXTRASAMPLES, TIFF_SHORT, 1, EXTRASAMPLE_UNASSALPHA}},
                                   sampleBits);
    // The header part must end before the strip begins, and the strip's length must fit its 32-bit
    // field. With 11 entries the header part takes 154 bytes.
    if (tiff.size() > stripAt || stripBytes > 0xFFFFFFFFu) {
        throw std::runtime_error("no sparse TIFF of this size");
    }
    write(path, tiff);
    // Extending the file after the write leaves a hole that reads as zero samples. The order
    // matters, since write would empty the file again.
    if (::truncate(path.c_str(), static_cast<off_t>(stripAt + stripBytes)) != 0) {
        failed("truncate", path);
    }
}

HostileFiles::Bytes HostileFiles::greyTiffWithSurplusData(const cv::Mat& grey, long long surplusMiB)
{
    // The pixels are copied below as one block, which needs rows without gaps between them.
    if (grey.type() != CV_8UC1 || grey.empty() || !grey.isContinuous()) {
        throw std::runtime_error("the image with surplus data must be 8-bit grey");
    }
    const Bytes data = zlibPackedWithZeros(Bytes(grey.data, grey.data + grey.total()), surplusMiB);
    // The strip offset 8 is where classicTiff puts the data. The byte count covers the whole
    // packed stream, while the declared size covers just the image.
    return classicTiff({{TIFFTAG_IMAGEWIDTH, TIFF_LONG, 1, static_cast<uint32_t>(grey.cols)},
                        {TIFFTAG_IMAGELENGTH, TIFF_LONG, 1, static_cast<uint32_t>(grey.rows)},
                        {TIFFTAG_BITSPERSAMPLE, TIFF_SHORT, 1, 8},
                        {TIFFTAG_COMPRESSION, TIFF_SHORT, 1, COMPRESSION_ADOBE_DEFLATE},
                        {TIFFTAG_PHOTOMETRIC, TIFF_SHORT, 1, PHOTOMETRIC_MINISBLACK},
                        {TIFFTAG_STRIPOFFSETS, TIFF_LONG, 1, 8},
                        {TIFFTAG_SAMPLESPERPIXEL, TIFF_SHORT, 1, 1},
                        {TIFFTAG_ROWSPERSTRIP, TIFF_LONG, 1, static_cast<uint32_t>(grey.rows)},
                        {TIFFTAG_STRIPBYTECOUNTS, TIFF_LONG, 1, static_cast<uint32_t>(data.size())}},
                       data);
}

HostileFiles::Bytes HostileFiles::tiffWithSharedTagData(const Bytes& tiff, int tags, long long tagBytes)
{
    Bytes bigger = tiff;
    // Rounds up to a multiple of four, 13 to 16, so the shared block starts aligned.
    bigger.resize((bigger.size() + 3) & ~size_t(3), 0);
    const auto at = static_cast<uint32_t>(bigger.size());
    bigger.resize(bigger.size() + static_cast<size_t>(tagBytes), 0x55);
    std::vector<TiffEntry> entries = firstDirectory(tiff);
    for (int i = 0; i < tags; ++i) {
        // The entries point at one and the same block: 1000 tags of 1 MiB claim 1000 MiB while the
        // file stores one. tagBytes must exceed 4, or the value would be read in place, and tag
        // numbers run out after 5536.
        setEntry(entries, {static_cast<uint16_t>(60000 + i), TIFF_UNDEFINED, static_cast<uint32_t>(tagBytes), at});
    }
    // The original entries remain valid because the new bytes were added behind the data they
    // point at.
    return withFirstDirectory(bigger, entries);
}

HostileFiles::Bytes HostileFiles::webpWithChunks(const Bytes& webp, int count)
{
    Bytes chunks = extendedWebpHeader(webp, 0);
    Bytes empty;
    // An empty chunk takes 8 bytes. The flood is placed between the extended header and the image,
    // so a reader has to pass it to reach the pixels.
    appendWebpChunk(empty, "prVt", Bytes());
    const Bytes flood = repeated(empty, count);
    chunks.insert(chunks.end(), flood.begin(), flood.end());
    const Bytes image = webpImageChunk(webp);
    chunks.insert(chunks.end(), image.begin(), image.end());
    return riffWebp(chunks);
}

HostileFiles::Bytes HostileFiles::animatedWebp(const Bytes& webp)
{
    // The flag 0x02 announces an animation, which the ANIM and ANMF chunks then supply.
    Bytes chunks = extendedWebpHeader(webp, 0x02);
    // Four bytes of background colour and a loop count of 0, which means repeating without end.
    appendWebpChunk(chunks, "ANIM", Bytes(6, 0));
    int width = 0;
    int height = 0;
    webpSize(webp, width, height);
    // At (0, 0), the frame's size less one, a duration of 100 ms, no blending.
    Bytes frame = {0, 0, 0, 0, 0, 0};
    appendLittleEndian24(frame, static_cast<uint32_t>(width - 1));
    appendLittleEndian24(frame, static_cast<uint32_t>(height - 1));
    appendLittleEndian24(frame, 100);
    frame.push_back(0x02);
    const Bytes image = webpImageChunk(webp);
    // The still image goes in with its own chunk header, as an animation frame expects.
    frame.insert(frame.end(), image.begin(), image.end());
    appendWebpChunk(chunks, "ANMF", frame);
    return riffWebp(chunks);
}

HostileFiles::Bytes HostileFiles::losslessWebpDeclaring(const Bytes& webp, int width, int height)
{
    // The lossless header: its signature byte, then 14 bits each of width
    // and height less one, the alpha bit and the version.
    const size_t header = 21;
    if (webp.size() < header + 4 || std::memcmp(webp.data() + 12, "VP8L", 4) != 0) {
        throw std::runtime_error("no simple-format lossless WebP");
    }
    uint32_t bits = readLittle32(webp, header);
    // The mask keeps the four top bits, alpha and version, and replaces both sizes. Each size must
    // lie from 1 to 16384 to fit its 14 bits; 16384 is stored as 3FFF. The packed pixels stay
    // those of the original image.
    bits = (bits & 0xF0000000u) | static_cast<uint32_t>(width - 1) | static_cast<uint32_t>(height - 1) << 14;
    Bytes declaring = webp;
    putLittle32(declaring, header, bits);
    return declaring;
}
