/*
 * Builds a fixed set of image pairs on disk and gives each call on them a record that can be
 * compared as raw bytes. The constructor first writes the image files and then lists the pairs,
 * turning file names into UTF-16 paths. Until recordReferences has run, the references stay zeroed
 * and are no use for comparison.
 */
#include "SamplePairSet.h"

#include "samples/LayeredImageMaker.h"
#include "samples/OverlayImageMaker.h"

#include <QString>

#include <cstring>

namespace
{
const unsigned char hostByte = 0x5A;

std::u16string utf16(const std::string& path)
{
    return QString::fromStdString(path).toStdU16String();
}
}

SamplePairSet::SamplePairSet()
{
    LayeredImageMaker().writePng(dir.file("typical.png"));
    LayeredImageMaker().skinRow(120).noise(6, 7).writePng(dir.file("noisy.png"));
    LayeredImageMaker().withoutFatLines().withoutMeat().writePng(dir.file("no layers.png"));
    LayeredImageMaker().overlay(OverlayImageMaker().weight("")).writePng(dir.file("no weight.png"));
    OverlayImageMaker().size(640, 480).writePng(dir.file("wrong size.png"));
    OverlayImageMaker().label("9.1").writePng(dir.file("wrong label.png"));

    add("typical", "typical.png", "typical.png");
    add("noisy and typical", "noisy.png", "typical.png");
    add("without layers", "no layers.png", "noisy.png");
    add("weight missing", "typical.png", "no weight.png");
    add("rejected images", "wrong size.png", "wrong label.png");
    // No step writes missing.png, so this pair names a file that does not exist.
    add("missing file", "typical.png", "missing.png");
}

void SamplePairSet::recordReferences()
{
    for (Pair& pair : all) {
        pair.reference = recognize(pair);
    }
}

const std::vector<SamplePairSet::Pair>& SamplePairSet::pairs() const
{
    return all;
}

RecognizeResult SamplePairSet::recognize(const Pair& pair)
{
    RecognizeResult record;
    // The fill gives bytes the call leaves unwritten the same value each time, so sameRecord can
    // compare the whole struct, padding included.
    std::memset(&record, hostByte, sizeof record);
    Recognize(reinterpret_cast<const unsigned short*>(pair.path1.c_str()),
              reinterpret_cast<const unsigned short*>(pair.path2.c_str()), &record);
    return record;
}

bool SamplePairSet::sameRecord(const RecognizeResult& a, const RecognizeResult& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void SamplePairSet::add(const std::string& title, const std::string& file1, const std::string& file2)
{
    // The empty braces zero the reference.
    all.push_back(Pair{title, utf16(dir.file(file1)), utf16(dir.file(file2)), {}});
}
