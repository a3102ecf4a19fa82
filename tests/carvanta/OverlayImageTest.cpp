/*
 * Runs generated overlay images through the readers that precede measuring and compares the check
 * code, metadata and setting values. Two tests go through a PNG file and readOverlay(), which
 * repeats the grey and threshold steps; the last draws straight onto a white matrix and calls the
 * readers directly.
 */
#include "carvanta/CoreModels/CheckImage.h"
#include "carvanta/CoreModels/MetadataProcessor.h"
#include "carvanta/CoreModels/SetupDataProcessor.h"
#include "lumivex/ColorModels/GrayscaleColorModel.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Filters/Threshold.h"
#include "samples/CounterSnapshot.h"
#include "samples/OverlayImageMaker.h"
#include "samples/TempDir.h"

#include <gtest/gtest.h>

namespace
{
// The road of an overlay image before measuring: read as colour, turn grey,
// threshold at 100, then check, read the setting values and the metadata.
struct OverlayReading
{
    int code;
    Metadata metadata;
    SetupData setup;
};

// Reads everything even if the check refuses the image, so a refused image still yields its
// metadata.
OverlayReading readOverlay(const std::string& path)
{
    ImgOpenCV file(path);
    GrayscaleColorModel grey;
    ImgOpenCV* greyImage = grey.calculate(&file);
    EXPECT_EQ(grey.getStatus(), 0);
    ImgOpenCV binary(*greyImage->getData());
    // Leaves only 0 and 255 in the image, which matters because the digit reader takes a sample as
    // set only at exactly 255.
    Threshold threshold(100, 255, Threshold::Binary);
    threshold.calculate(&binary);
    EXPECT_EQ(threshold.getStatus(), 0);

    OverlayReading reading;
    CheckImage check;
    // The readers return pointers, so the values are copied out before these local objects end.
    reading.code = *check.check(&binary);
    MetadataProcessor metadata;
    reading.metadata = *metadata.retrieve(&binary);
    SetupDataProcessor setup;
    reading.setup = *setup.calculate(&binary);
    return reading;
}
}

TEST(OverlayImage, PngReadsBackThroughGreyAndThreshold)
{
    TempDir dir;
    const std::string path = dir.file("overlay.png");
    OverlayImageMaker().identifier("4711").weight("83").setting(1, "105").setting(4, "110").writePng(path);

    // Taken before the reading, and compared after all objects local to readOverlay() are gone.
    CounterSnapshot counts;
    const OverlayReading reading = readOverlay(path);
    EXPECT_EQ(reading.code, 1);
    EXPECT_EQ(reading.metadata.id, 4711);
    EXPECT_EQ(reading.metadata.weight, 83);
    EXPECT_DOUBLE_EQ(reading.setup.value1, 105.0);
    EXPECT_DOUBLE_EQ(reading.setup.value2, 8.3);
    EXPECT_DOUBLE_EQ(reading.setup.value3, 25.0);
    EXPECT_DOUBLE_EQ(reading.setup.value4, 110.0);
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}

// A label other than 8.3 gives -2, and a 640 by 480 image gives -1.
TEST(OverlayImage, RefusedImagesReadBackWithTheirCodes)
{
    TempDir dir;
    OverlayImageMaker().label("8.2").writePng(dir.file("label.png"));
    OverlayImageMaker().size(640, 480).writePng(dir.file("small.png"));
    EXPECT_EQ(readOverlay(dir.file("label.png")).code, -2);
    EXPECT_EQ(readOverlay(dir.file("label.png")).metadata.id, 1234);
    EXPECT_EQ(readOverlay(dir.file("small.png")).code, -1);
}

TEST(OverlayImage, OverlayDrawnOverABrightSceneReadsTheSame)
{
    // Each cell, and the blank one after each text, is cleared before the
    // samples are drawn, so the scene around the texts does not matter.
    cv::Mat scene(600, 800, CV_8UC1, cv::Scalar(255));
    OverlayImageMaker().identifier("808").weight("91").drawOverlay(scene);
    ImgOpenCV image(scene);
    CheckImage check;
    EXPECT_EQ(*check.check(&image), 1);
    MetadataProcessor metadata;
    EXPECT_EQ(metadata.retrieve(&image)->id, 808);
    EXPECT_EQ(metadata.retrieve(&image)->weight, 91);
    SetupDataProcessor setup;
    EXPECT_DOUBLE_EQ(setup.calculate(&image)->value4, 100.0);
}
