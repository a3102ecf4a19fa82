/*
 * Reads the overlay text at a fixed position and splits it at the commas into the unit's record.
 * "12,345" gives identifier 12 and weight 345, while "12" leaves the weight at -1.
 */
#include "carvanta/CoreModels/MetadataProcessor.h"

#include "carvanta/CoreModels/OCR.h"
#include "lumivex/Data/ImgOpenCV.h"

#include <QStringList>

namespace
{
const int textX = 313;
const int textY = 7;
}

MetadataProcessor::MetadataProcessor() = default;

MetadataProcessor::~MetadataProcessor() = default;

Metadata* MetadataProcessor::retrieve(ImgOpenCV* image)
{
    // The record is reused, so without this reset values of an earlier image could remain; text
    // with three or more parts leaves both at -1.
    metadata.id = -1;
    metadata.weight = -1;
    const QStringList parts = OCR::getString(image->getData(), textX, textY).split(',', Qt::KeepEmptyParts);
    // A part that is no decimal number, the empty one included, reads as 0.
    if (parts.size() == 1) {
        metadata.id = parts[0].toInt(nullptr, 10);
    } else if (parts.size() == 2) {
        metadata.id = parts[0].toInt(nullptr, 10);
        metadata.weight = parts[1].toInt(nullptr, 10);
    }
    return &metadata;
}
