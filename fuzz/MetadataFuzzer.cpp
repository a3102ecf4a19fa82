// libFuzzer target: the metadata text parser, on overlay texts of digits,
// ',' , '.' and blanks that the fuzzer writes into the identifier cell of an
// overlay strip. The identifier and weight read must be those of a plain
// reading of the text up to its first blank: one part gives the identifier,
// two parts separated by ',' give identifier and weight, anything else
// neither; a part that is not a decimal number within int reads as 0.
#include "FuzzRule.h"

#include "carvanta/CoreModels/Metadata.h"
#include "carvanta/CoreModels/MetadataProcessor.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "samples/OverlayImageMaker.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <opencv2/core.hpp>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
const char* const target = "MetadataFuzzer";
// Texts this long stay inside the 800 columns from the identifier cell on.
const std::size_t longestText = 40;

std::string overlayText(FuzzedDataProvider& input)
{
    static const char alphabet[] = "0123456789,. ";
    std::string text;
    while (text.size() < longestText && input.remaining_bytes() > 0) {
        text += alphabet[input.ConsumeIntegral<std::uint8_t>() % (sizeof alphabet - 1)];
    }
    return text;
}

int plainNumber(const std::string& part)
{
    if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    long long value = 0;
    for (char digit : part) {
        value = value * 10 + (digit - '0');
        if (value > INT_MAX) {
            return 0;
        }
    }
    return static_cast<int>(value);
}

std::vector<std::string> partsOf(const std::string& text)
{
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == ',') {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string text = overlayText(input);
    cv::Mat strip(20, 800, CV_8UC1, cv::Scalar(0));
    OverlayImageMaker::drawText(strip, OverlayImageMaker::metadataCell.x, OverlayImageMaker::metadataCell.y, text);
    ImgOpenCV image(strip);

    MetadataProcessor processor;
    const Metadata* metadata = processor.retrieve(&image);
    const std::vector<std::string> parts = partsOf(text.substr(0, text.find(' ')));
    const int id = parts.size() <= 2 ? plainNumber(parts[0]) : -1;
    const int weight = parts.size() == 2 ? plainNumber(parts[1]) : -1;
    FuzzRule::check(metadata->id == id, target, "identifier " + std::to_string(metadata->id) + " for \"" + text +
                                                    "\", expected " + std::to_string(id));
    FuzzRule::check(metadata->weight == weight, target, "weight " + std::to_string(metadata->weight) + " for \"" +
                                                            text + "\", expected " + std::to_string(weight));
    return 0;
}
