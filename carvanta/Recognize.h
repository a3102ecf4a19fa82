#pragma once

/* What a host of the library needs: the record that Recognize fills and the
 * two exported functions. Plain C (C99 and later) as well as C++; the export
 * header it includes holds preprocessor definitions only. */

#include "carvanta/CarvantaExport.h"

#include <stddef.h>
#include <stdint.h>

#pragma pack(push, 1)

/* One point of an image, in coordinates of the whole 800 x 600 image. */
typedef struct RecognizeResultPoint
{
    double x;
    double y;
    int32_t confidence;
} RecognizeResultPoint;

/* The host's record: 148 bytes, no padding. Index 0 of each array is image 1,
 * index 1 image 2; points[image][0] is the skin point, [1] the fat point and
 * [2] the meat point. flag is 1 when the record was filled and -1 when the
 * analysis failed; then no other byte has been written. statusCode holds the
 * image's status: 1 accepted, -1 not 800 x 600, -2 label not read,
 * 10 identifier missing, 11 weight missing. */
typedef struct RecognizeResult
{
    RecognizeResultPoint points[2][3];
    int32_t flag;
    int32_t id[2];
    int32_t weight[2];
    int32_t statusCode[2];
} RecognizeResult;

#pragma pack(pop)

/* The layout checked where the language level has static assertions. */
#if defined(__cplusplus) || (defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L)
#  ifdef __cplusplus
#    define CARVANTA_RECORD_ASSERT(condition, text) static_assert(condition, text)
#  else
#    define CARVANTA_RECORD_ASSERT(condition, text) _Static_assert(condition, text)
#  endif

CARVANTA_RECORD_ASSERT(sizeof(RecognizeResultPoint) == 20, "a point is 8 + 8 + 4 bytes");
CARVANTA_RECORD_ASSERT(sizeof(RecognizeResult) == 148, "the record is 148 bytes");

#define CARVANTA_RECORD_ASSERT_POINT(image, point, offset)                                                  \
    CARVANTA_RECORD_ASSERT(offsetof(RecognizeResult, points[image][point].x) == (offset), "point x");       \
    CARVANTA_RECORD_ASSERT(offsetof(RecognizeResult, points[image][point].y) == (offset) + 8, "point y");   \
    CARVANTA_RECORD_ASSERT(offsetof(RecognizeResult, points[image][point].confidence) == (offset) + 16,    \
                           "point confidence")

CARVANTA_RECORD_ASSERT_POINT(0, 0, 0);
CARVANTA_RECORD_ASSERT_POINT(0, 1, 20);
CARVANTA_RECORD_ASSERT_POINT(0, 2, 40);
CARVANTA_RECORD_ASSERT_POINT(1, 0, 60);
CARVANTA_RECORD_ASSERT_POINT(1, 1, 80);
CARVANTA_RECORD_ASSERT_POINT(1, 2, 100);
CARVANTA_RECORD_ASSERT(offsetof(RecognizeResult, flag) == 120, "flag");
CARVANTA_RECORD_ASSERT(offsetof(RecognizeResult, id[0]) == 124, "image 1 identifier");
CARVANTA_RECORD_ASSERT(offsetof(RecognizeResult, id[1]) == 128, "image 2 identifier");
CARVANTA_RECORD_ASSERT(offsetof(RecognizeResult, weight[0]) == 132, "image 1 weight");
CARVANTA_RECORD_ASSERT(offsetof(RecognizeResult, weight[1]) == 136, "image 2 weight");
CARVANTA_RECORD_ASSERT(offsetof(RecognizeResult, statusCode[0]) == 140, "image 1 status code");
CARVANTA_RECORD_ASSERT(offsetof(RecognizeResult, statusCode[1]) == 144, "image 2 status code");

#undef CARVANTA_RECORD_ASSERT_POINT
#undef CARVANTA_RECORD_ASSERT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Measures image 1 and image 2, whose file names are NUL-terminated UTF-16
 * texts (a NULL name reads as empty), and fills *result. A NULL result is
 * left alone. Nothing is kept from one call to the next, so any number of
 * threads may call it at once.
 *
 * Only regular files are read: a FIFO, socket, device or directory fails
 * like a missing file, without being opened for reading. So does an image
 * beyond the decode limit (see SetMaxImagePixels), a file larger than such
 * an image can need, and a file that is not PNG, JPEG, TIFF, WebP, BMP,
 * PBM/PGM/PPM, Sun raster, PAM, PFM, Radiance HDR or OpenEXR.
 *
 * A call runs on the calling thread alone. OpenCV would run its parallel
 * loops on a pool of worker threads, and its switch for that is one setting
 * of the whole process: the first Recognize call sets it, with
 * cv::setNumThreads(0), so that from then on OpenCV runs every function on
 * the thread that calls it, in the host's own OpenCV work as well. OpenCV
 * does not allow the switch while its pool works, so a host that uses OpenCV
 * on threads of its own makes its first Recognize call before that work
 * starts or while none runs. A host that wants the pool for its own work
 * can call cv::setNumThreads again after its first Recognize call (never
 * while a call runs); later Recognize calls then use the pool too.
 *
 * A call gives the memory freed in the process back to the system
 * (malloc_trim) before it returns, and after each of its runs on an image
 * of 5 Mi pixels or more: glibc would keep much of what a large image freed
 * in its heap, and the peak of the next read would come on top of it. */
CARVANTA_EXPORT void CARVANTA_STDCALL Recognize(const unsigned short* path1, const unsigned short* path2,
                                                RecognizeResult* result);

/* Sets the decode limit, the largest image, in pixels, that Recognize (and
 * every image reader of the libraries) decodes, and returns the limit it
 * replaces; a value below 1 changes nothing and only returns the limit.
 * The default is 33554432 (32 Mi pixels, 8192 x 4096), which holds an 8K
 * photograph (7680 x 4320): one Recognize call on an image just inside it,
 * in either position or both, stays under 400 MB of peak resident memory
 * and, on an otherwise idle machine, 5 s (each file is read three times;
 * a busy machine takes longer). Files are decoded as they are
 * read, never held whole in memory. The header of an image is read before
 * anything is decoded; an image beyond the limit fails like a missing file,
 * and so does a file larger than an image inside the limit needs: 8 bytes
 * per pixel of the limit, 1/128 more, and 2 MiB. A JPEG stored in several
 * scans (a progressive JPEG) counts more pixels than it has, one for every
 * byte of the coefficients its decoder keeps and of its file, since every
 * scan is decoded over the whole image (3 to 10 times its pixels); one of
 * more than 2 + 8 scans per colour component fails whatever its size. A
 * JPEG in one scan of more than a byte a pixel, of four components or
 * arithmetic-coded counts more too, as its decoder spends more than its
 * pixels (a photograph's JPEG, under a byte a pixel, counts its pixels).
 * The chunks of a PNG that its pixels do not need (text, profiles and
 * others) are skipped unread; interlaced PNG, TIFF, WebP, ASCII
 * PBM/PGM/PPM, PFM, Radiance HDR and OpenEXR images count more pixels than
 * they have where their decoder holds or spends more than their pixels.
 * OpenCV's own limit (OPENCV_IO_MAX_IMAGE_PIXELS, 2^30 pixels by default)
 * still applies above this one to the formats OpenCV decodes (all but PNG,
 * JPEG, TIFF and WebP). The setting holds for the whole process and may be
 * changed from any thread; a call running meanwhile reads the old or the
 * new limit. */
CARVANTA_EXPORT int64_t CARVANTA_STDCALL SetMaxImagePixels(int64_t pixels);

/* text with every occurrence of before replaced by after, case-sensitive;
 * all three are NUL-terminated UTF-8 and NULL reads as empty. The returned
 * text belongs to the library and stays valid until the next StrReplace call
 * on the same thread. */
CARVANTA_EXPORT const char* CARVANTA_STDCALL StrReplace(const char* text, const char* before, const char* after);

#ifdef __cplusplus
}
#endif
