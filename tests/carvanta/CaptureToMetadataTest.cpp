/*
 * Runs overlay images through the whole chain, from a capture out of a file or video to the status
 * code and metadata read from the image. Each test writes its own input into a temporary
 * directory, builds one capture and one composite of steps, and lets TestFramework::execute run
 * both into a Result. The steps are linked only by key names in that Result, where one step's
 * output key is the next one's input key. The tests cover single runs, repeated runs with the same
 * objects, a missing file and the end of a video.
 */
#include "carvanta/CoreModels/CarvantaStatus.h"
#include "carvanta/CoreModels/Metadata.h"
#include "carvanta/Wrappers/CheckImageWrapper.h"
#include "carvanta/Wrappers/MetadataProcessorWrapper.h"
#include "lumivex/Capture/CaptureFromFile.h"
#include "lumivex/Capture/CaptureFromVideo.h"
#include "lumivex/ColorModels/GrayscaleColorModel.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Filters/Threshold.h"
#include "samples/CounterSnapshot.h"
#include "samples/OverlayImageMaker.h"
#include "samples/TempDir.h"
#include "stagewell/Base/Result.h"
#include "stagewell/Base/TestFramework.h"
#include "stagewell/Models/CaptureWrapper.h"
#include "stagewell/Models/ColorModelWrapper.h"
#include "stagewell/Models/CompositeWrapper.h"
#include "stagewell/Models/ThresholdWrapper.h"
#include "support/NamedByTitle.h"
#include "support/PixelCompare.h"
#include "support/RecordingLogSink.h"
#include "support/StoredImage.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Listed in the order the chain fills them; the tests loop over this array both to check presence
// and to compare stored addresses between runs.
const char* const keys[] = {"InputImg", "InputGS", "InputT100", "StatusCode", "InputT120", "Metadata"};

// The setup steps of an image and its metadata steps in one sequence: grey,
// threshold at 100, the image check, threshold at 120, the overlay reading.
CompositeWrapper* greyThresholdCheckMetadata()
{
    CompositeWrapper* steps = CompositeWrapper::create(true);
    // Both thresholds read "InputGS", not each other's output, so the check at 100 and the reading
    // at 120 each start from the same grey image.
    steps->appendStep(new ColorModelWrapper(new GrayscaleColorModel, "InputImg", "InputGS"))
        ->next(new ThresholdWrapper(100, 255, Threshold::Binary, "InputGS", "InputT100", "", ""))
        ->next(new CheckImageWrapper("InputT100", "StatusCode"))
        ->next(new ThresholdWrapper(120, 255, Threshold::Binary, "InputGS", "InputT120", "", ""))
        ->next(new MetadataProcessorWrapper("InputT120", "Metadata"));
    return steps;
}

CaptureWrapper* captureOfFile(const std::string& path)
{
    return new CaptureWrapper(new CaptureFromFile(QString::fromStdString(path)), "InputImg", "");
}

// Every key of one successful run, checked against the overlay it came from.
void expectEveryKey(Result& result, const cv::Mat& overlay, int statusCode, int id, int weight)
{
    // A fatal failure leaves only this helper, and the calling test goes on. The null checks come
    // before the lookups below, which dereference the stored pointers.
    ASSERT_EQ(result.getStatusFlag(), 0) << result.getStatusMsg().toStdString();
    EXPECT_EQ(result.getStatusMsg(), "");
    for (const char* key : keys) {
        ASSERT_FALSE(result.isNull(key)) << key;
    }
    cv::Mat colour;
    // The overlay has one channel while the captured image has three, so it is widened before the
    // pixels are compared.
    cv::cvtColor(overlay, colour, cv::COLOR_GRAY2BGR);
    EXPECT_TRUE(PixelCompare::samePixels(StoredImage::pixels(result, "InputImg"), colour));
    EXPECT_TRUE(PixelCompare::samePixels(StoredImage::pixels(result, "InputGS"), overlay));
    // The overlay is 0 and 255 only, so both thresholds give it back.
    EXPECT_TRUE(PixelCompare::samePixels(StoredImage::pixels(result, "InputT100"), overlay));
    EXPECT_TRUE(PixelCompare::samePixels(StoredImage::pixels(result, "InputT120"), overlay));
    // The map hands back untyped pointers, so the casts must match what the steps store: an int
    // for the code and a Metadata for the record.
    EXPECT_EQ(*static_cast<int*>(result.getFromMap("StatusCode")), statusCode);
    const Metadata* metadata = static_cast<Metadata*>(result.getFromMap("Metadata"));
    EXPECT_EQ(metadata->id, id);
    EXPECT_EQ(metadata->weight, weight);
}

struct OverlayCase
{
    const char* title;
    // A function rather than a finished maker, so the overlay is built when the test runs and not
    // while static objects are still being set up.
    std::function<OverlayImageMaker()> maker;
    int statusCode;
    int id;
    int weight;

    friend void PrintTo(const OverlayCase& c, std::ostream* os) { *os << c.title; }
};

class CaptureToMetadata : public testing::TestWithParam<OverlayCase>
{
};
}

TEST_P(CaptureToMetadata, OverlayFileThroughEveryStep)
{
    CounterSnapshot counts;
    {
        // The inner block destroys the steps, capture and result before the counts are compared;
        // otherwise live objects would show up as changes.
        TempDir dir;
        const std::string path = dir.file("overlay.png");
        const OverlayImageMaker maker = GetParam().maker();
        maker.writePng(path);
        std::unique_ptr<CaptureWrapper> capture(captureOfFile(path));
        std::unique_ptr<CompositeWrapper> steps(greyThresholdCheckMetadata());
        // Created before the run, so that problems logged during it are recorded.
        RecordingLogSink log;
        Result result;
        TestFramework::execute(capture.get(), steps.get(), &result);

        expectEveryKey(result, maker.image(), GetParam().statusCode, GetParam().id, GetParam().weight);
        EXPECT_EQ(static_cast<ImgOpenCV*>(result.getFromMap("InputImg"))->getName(), "overlay.png");
        EXPECT_TRUE(log.problems().isEmpty());
    }
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}

// A rejected image does not stop the chain. "WrongSize" gets its own status code, yet the run's
// flag stays 0 and the metadata step still reads 1234 and 56. In "LabelNotRead" the empty weight
// gives -1 while the identifier is still read.
INSTANTIATE_TEST_SUITE_P(
    Overlays, CaptureToMetadata,
    testing::Values(OverlayCase{"Accepted", [] { return OverlayImageMaker(); }, Carvanta::Status::StatusOk, 1234, 56},
                    OverlayCase{"OtherIdentifierAndWeight",
                                [] { return OverlayImageMaker().identifier("907").weight("3"); },
                                Carvanta::Status::StatusOk, 907, 3},
                    OverlayCase{"LabelNotRead", [] { return OverlayImageMaker().label("8.4").weight(""); },
                                Carvanta::Status::StatusLabelMismatch, 1234, -1},
                    OverlayCase{"WrongSize", [] { return OverlayImageMaker().size(640, 480); },
                                Carvanta::Status::StatusWrongSize, 1234, 56}),
    NamedByTitle());

TEST(CaptureToMetadataRuns, EveryRunReadsTheFileAnewIntoTheSameObjects)
{
    TempDir dir;
    const std::string path = dir.file("overlay.png");
    OverlayImageMaker first;
    first.writePng(path);
    std::unique_ptr<CaptureWrapper> capture(captureOfFile(path));
    std::unique_ptr<CompositeWrapper> steps(greyThresholdCheckMetadata());
    Result result;
    TestFramework::execute(capture.get(), steps.get(), &result);
    expectEveryKey(result, first.image(), 1, 1234, 56);
    // Addresses from the first run, in the order of the keys array, to compare with those after
    // the second run.
    std::vector<void*> pointers;
    for (const char* key : keys) {
        pointers.push_back(result.getFromMap(key));
    }

    // Written to the same path, so the new values can appear only if the capture reads the file
    // again. The empty label changes the code from 1 to -2, which shows that the check ran again
    // as well.
    OverlayImageMaker second = OverlayImageMaker().identifier("42").weight("7").label("");
    second.writePng(path);
    TestFramework::execute(capture.get(), steps.get(), &result);
    expectEveryKey(result, second.image(), -2, 42, 7);
    // Same address with new content: a pointer taken from the result after one run shows the
    // values of the next run, so a caller that needs the old ones must copy them.
    for (size_t k = 0; k < pointers.size(); ++k) {
        EXPECT_EQ(result.getFromMap(keys[k]), pointers[k]) << keys[k];
    }
}

TEST(CaptureToMetadataRuns, MissingFileFailsTheCaptureAndNoStepRuns)
{
    TempDir dir;
    // The path is only named and never written, which makes the capture fail.
    const std::string path = dir.file("absent.png");
    std::unique_ptr<CaptureWrapper> capture(captureOfFile(path));
    std::unique_ptr<CompositeWrapper> steps(greyThresholdCheckMetadata());
    RecordingLogSink log;
    Result result;
    TestFramework::execute(capture.get(), steps.get(), &result);

    EXPECT_EQ(result.getStatusFlag(), 1);
    EXPECT_EQ(result.getStatusMsg(), "Error from CaptureWrapper - Additional error info: 15CaptureFromFile: Error "
                                     "from CaptureFromFile::getFrame(): File " +
                                         QString::fromStdString(path) + " not found");
    // Tests contains() rather than isNull(), since not even a null entry may be left behind by the
    // failed capture.
    for (const char* key : keys) {
        EXPECT_FALSE(result.contains(key)) << key;
    }
    // Exactly one failure is logged, with the same text as the result's message; a second entry
    // would mean that the error was reported twice.
    ASSERT_EQ(log.atLevel(LogLevel::Failure).size(), 1);
    EXPECT_EQ(log.atLevel(LogLevel::Failure).first().text, result.getStatusMsg());
}

TEST(CaptureToMetadataRuns, VideoFramesRunThroughEveryStepUntilTheEndStops)
{
    TempDir dir;
    const std::string path = dir.file("overlays.avi");
    const OverlayImageMaker frames[] = {OverlayImageMaker().identifier("11").weight("22"),
                                        OverlayImageMaker().identifier("33").weight("44")};
    {
        // A lossless codec keeps the single-pixel samples of the overlay.
        cv::VideoWriter writer(path, cv::VideoWriter::fourcc('F', 'F', 'V', '1'), 5, cv::Size(800, 600), true);
        // The writer is destroyed at the end of this block, which closes the file before the
        // capture opens it.
        ASSERT_TRUE(writer.isOpened());
        for (const OverlayImageMaker& frame : frames) {
            cv::Mat colour;
            cv::cvtColor(frame.image(), colour, cv::COLOR_GRAY2BGR);
            // Frames must match the 800 by 600 size and the colour setting given to the writer,
            // hence the conversion to three channels.
            writer.write(colour);
        }
    }
    std::unique_ptr<CaptureWrapper> capture(
        new CaptureWrapper(new CaptureFromVideo(QString::fromStdString(path), false, 0, 0, 0), "InputImg", ""));
    std::unique_ptr<CompositeWrapper> steps(greyThresholdCheckMetadata());
    Result result;
    TestFramework::execute(capture.get(), steps.get(), &result);
    expectEveryKey(result, frames[0].image(), 1, 11, 22);
    TestFramework::execute(capture.get(), steps.get(), &result);
    expectEveryKey(result, frames[1].image(), 1, 33, 44);

    // Both frames are used up by now, so this third run finds no image. It ends with flag 2 and a
    // "Stopped" message, unlike the missing file, which gives flag 1 and an "Error" message.
    TestFramework::execute(capture.get(), steps.get(), &result);
    EXPECT_EQ(result.getStatusFlag(), 2);
    EXPECT_EQ(result.getStatusMsg(),
              "Stopped from CaptureWrapper - Additional stop info: 16CaptureFromVideo: All files has been loaded");
    // The result keeps its entries after a stop, so the record of the second frame, 33, is still
    // there.
    const Metadata* metadata = static_cast<Metadata*>(result.getFromMap("Metadata"));
    EXPECT_EQ(metadata->id, 33) << "no step ran after the stop";
}
