// libFuzzer target: the overlay reader on a strip of text cells whose pixels
// the fuzzer fills, read from a position near or past its edges. Whatever the
// pixels, the text holds only digits, ',' and '.', no more characters than
// the cells from the position to the right edge can hold, and every cell
// reads as one of the reader's characters or '-'.
#include "FuzzRule.h"

#include "carvanta/CoreModels/OCR.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QString>

#include <opencv2/core.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{
const char* const target = "OverlayFuzzer";

// Every second pixel value below 255, and 255 itself, which alone is set.
uchar pixelFrom(std::uint8_t byte)
{
    return byte >= 128 ? 255 : static_cast<uchar>(2 * byte);
}

cv::Mat filledStrip(FuzzedDataProvider& input)
{
    const int cols = 8 * input.ConsumeIntegralInRange(1, 12) + input.ConsumeIntegralInRange(0, 7);
    const int rows = input.ConsumeIntegralInRange(1, 14);
    cv::Mat strip(rows, cols, CV_8UC1, cv::Scalar(0));
    for (int r = 0; r < rows && input.remaining_bytes() > 0; ++r) {
        for (int c = 0; c < cols && input.remaining_bytes() > 0; ++c) {
            strip.at<uchar>(r, c) = pixelFrom(input.ConsumeIntegral<std::uint8_t>());
        }
    }
    return strip;
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const int x = input.ConsumeIntegralInRange(-6, 100);
    const int y = input.ConsumeIntegralInRange(-6, 16);
    cv::Mat strip = filledStrip(input);

    const QByteArray text = OCR::getString(&strip, x, y).toLatin1();
    // Each character advances 4 columns or more, and the first is always read.
    const int room = std::max(0, strip.cols - x);
    FuzzRule::check(text.size() <= room / 4 + 1, target, "more characters than the cells can hold");
    for (char c : text) {
        FuzzRule::check(std::strchr("0123456789,.", c) != nullptr, target, "a character the reader has not");
    }
    const char first = OCR::getChar(&strip, x, y);
    FuzzRule::check(first != '\0' && std::strchr("0123456789,.-", first) != nullptr, target,
                    "a cell read as no character of the reader");
    const int digit = OCR::getNumber(&strip, x, y);
    FuzzRule::check(digit >= -1 && digit <= 9, target, "a digit outside -1 .. 9");
    return 0;
}
