/*
 * Writes three pairs of generated images when constructed, hands them out by case, and judges a
 * Recognize record against what its pair must give. The Case values double as indexes into the
 * pairs, so the constructor's table and the enum must keep the same order.
 */
#include "SamplePairs.h"

#include "samples/LayeredImageMaker.h"
#include "samples/OverlayImageMaker.h"

#include <QString>

#include <functional>

namespace
{
std::u16string utf16(const std::string& path)
{
    return QString::fromStdString(path).toStdU16String();
}

// A confidence of zero, as in a record cleared beforehand and not filled in, counts as not found.
bool found(const RecognizeResultPoint& point)
{
    return point.confidence > 0;
}
}

SamplePairs::SamplePairs()
{
    const LayeredImageMaker typical;
    const LayeredImageMaker worst = LayeredImageMaker().withoutFatLines().withoutMeat();
    const OverlayImageMaker wrongSize = OverlayImageMaker().size(640, 480);
    const struct
    {
        const char* name;
        std::function<void(const std::string&)> write;
    } images[] = {{"typical", [&](const std::string& path) { typical.writePng(path); }},
                  {"worst-case", [&](const std::string& path) { worst.writePng(path); }},
                  {"wrong-size", [&](const std::string& path) { wrongSize.writePng(path); }}};
    for (const auto& image : images) {
        const std::string name = image.name;
        Pair pair{image.name, dir.file(name + " 1.png"), dir.file(name + " 2.png"), {}, {}};
        pair.utf16Path1 = utf16(pair.path1);
        pair.utf16Path2 = utf16(pair.path2);
        // Both files of a pair come from the same maker; only their paths differ.
        image.write(pair.path1);
        image.write(pair.path2);
        pairs.push_back(pair);
    }
}

const SamplePairs::Pair& SamplePairs::pair(Case which) const
{
    return pairs.at(which);
}

std::vector<SamplePairs::Case> SamplePairs::cases()
{
    return {Typical, WorstCase, WrongSize};
}

const char* SamplePairs::mismatch(Case which, const RecognizeResult& record)
{
    if (record.flag != 1) {
        return "the analysis failed";
    }
    // A wrong size is no failed analysis: flag is still 1, and the status of both images is -1.
    const int expectedStatus = which == WrongSize ? -1 : 1;
    if (record.statusCode[0] != expectedStatus || record.statusCode[1] != expectedStatus) {
        return "a status code is not the pair's";
    }
    // Points are judged for the second image only: index 0 is the skin point, 1 and 2 are the fat
    // and meat points.
    const RecognizeResultPoint* image2 = record.points[1];
    if (which == Typical && !(found(image2[0]) && found(image2[1]) && found(image2[2]))) {
        return "a point of the typical pair is not found";
    }
    if (which == WorstCase && (!found(image2[0]) || found(image2[1]) || found(image2[2]))) {
        return "the worst-case pair gives a fat or meat point, or no skin point";
    }
    return nullptr;
}
