/*
 * Runs the analysis pipeline, the two-image analysis and the status condition on generated input
 * and compares the outcome with fixed numbers. InputFiles writes a pair of pictures and names them
 * in an input record; a test then calls execute with index 0 or 1, or compute for both. What a run
 * leaves behind is read from the pipeline's Result through AnalysisPipelineInspector and typed
 * keys. Several tests take a counter snapshot first and compare it after an inner block, when the
 * block's objects are gone.
 */
#include "carvanta/CoreModels/CarvantaStatus.h"
#include "carvanta/CoreModels/DrawOutput.h"
#include "carvanta/CoreModels/FindPointData.h"
#include "carvanta/CoreModels/ImageOutput.h"
#include "carvanta/CoreModels/RecognitionInput.h"
#include "carvanta/CoreModels/RecognitionOutput.h"
#include "carvanta/UnitModels/AnalysisKeys.h"
#include "carvanta/UnitModels/AnalysisPipeline.h"
#include "carvanta/UnitModels/FatAnalysis.h"
#include "carvanta/UnitModels/StatusCondition.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "platform/Tallykit/InstanceCounter.h"
#include "samples/CounterSnapshot.h"
#include "samples/LayeredImageMaker.h"
#include "samples/OverlayImageMaker.h"
#include "samples/TempDir.h"
#include "stagewell/Base/Result.h"
#include "stagewell/Base/TestFramework.h"
#include "stagewell/Models/CaptureWrapper.h"
#include "support/PixelCompare.h"
#include "support/LogCheck.h"
#include "support/RecordingLogSink.h"

#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

// Reads the pipeline's Result, and builds and reaches its draw list, for
// the tests.
class AnalysisPipelineInspector
{
public:
    static Result& resultOf(AnalysisPipeline& pipeline) { return *pipeline.result; }
    // Null until createDrawSteps has run; the pipeline keeps ownership of the list.
    static iWrapper* drawStepsOf(AnalysisPipeline& pipeline) { return pipeline.drawSteps.get(); }
    static void createDrawSteps(AnalysisPipeline& pipeline) { pipeline.createDrawSteps(); }
    // The draw list run as the other trees are: on the frame read anew.
    static void runDrawSteps(AnalysisPipeline& pipeline)
    {
        // Runs against the Result of the earlier analysis, so the points found there are at hand
        // for drawing.
        TestFramework::execute(pipeline.captureStep.get(), pipeline.drawSteps.get(), pipeline.result.get());
    }
};

namespace
{
namespace Key = AnalysisKeys;
using Code = Carvanta::Status::Code;

// Returns the pointer held under the key, typed by the key itself. Tests that dereference it at
// once rely on the key having been published.
template <class T>
T* entry(AnalysisPipeline& pipeline, const AnalysisKey<T>& key)
{
    return key.from(&AnalysisPipelineInspector::resultOf(pipeline));
}

// Needs no value type, so keys of different types can be walked in one list of strings.
bool holds(AnalysisPipeline& pipeline, const QString& key)
{
    return AnalysisPipelineInspector::resultOf(pipeline).contains(key);
}

// Two image files and the input record that names them.
class InputFiles
{
public:
    // The paths are built from dir, which works because dir is declared before them: members are
    // initialised in declaration order, whatever the order of this list.
    InputFiles(const cv::Mat& image1, const cv::Mat& image2)
        : path1(QString::fromStdString(dir.file("image1.png"))), path2(QString::fromStdString(dir.file("image2.png")))
    {
        // Makes a failed write show up here as the cause, before the pipeline reports an
        // unreadable file.
        EXPECT_TRUE(cv::imwrite(path1.toStdString(), image1));
        EXPECT_TRUE(cv::imwrite(path2.toStdString(), image2));
        input.setPath1(path1);
        input.setPath2(path2);
    }

    // The pipeline is given the address of this record and publishes it, so the InputFiles object
    // has to outlive the run.
    RecognitionInput input;
    TempDir dir;
    QString path1;
    QString path2;
};

// A bare overlay picture, which the tests expect to be turned down with status -1 and no
// identifier or weight.
cv::Mat wrongSize()
{
    return OverlayImageMaker().size(640, 480).image();
}

// The label text leads to status -2, while identifier 77 and weight 88 are still expected in the
// output.
cv::Mat labelNotRead()
{
    return LayeredImageMaker().overlay(OverlayImageMaker().identifier("77").weight("88").label("8.1")).image();
}

// Takes the label from the given overlay; the callers set none, so the maker's default label is
// the one accepted.
cv::Mat accepted(const OverlayImageMaker& overlay)
{
    return LayeredImageMaker().overlay(overlay).image();
}

// A null output ends only this helper, since ASSERT returns from the function it stands in; the
// calling test goes on with the failure recorded. Ownership stays with the caller.
void expectImage(iImageOutput* output, const QString& path, int status, int id, int weight)
{
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->getPath(), path);
    EXPECT_EQ(output->getStatusCode(), status);
    EXPECT_EQ(output->getId(), id);
    EXPECT_EQ(output->getWeight(), weight);
}

void expectMetadataNotSetLogged(const RecordingLogSink& log)
{
    const QList<LogRecord> problems = log.problems();
    // Stops before problems[0] would index an empty list. Exactly one record is allowed, so it
    // matters when the sink was created.
    ASSERT_EQ(problems.size(), 1);
    LogCheck::expectRecord(problems[0], LogLevel::Failure, "UnitModels\\AnalysisPipeline", "16AnalysisPipeline",
                           "execute", 418, "Metadata not set");
}
}

TEST(AnalysisPipeline, PublishesItsFixedValuesAndLoopVariables)
{
    const CounterSnapshot snapshot;
    {
        AnalysisPipeline pipeline;
        EXPECT_EQ(*entry(pipeline, Key::FirstArea), cv::Rect_<int>(168, 92, 302, 433));
        // Start values before any image: both first copies are -1, and ImgNum is absent until a
        // run sets it.
        EXPECT_EQ(*entry(pipeline, Key::CannyThreshSkinFat), 0);
        EXPECT_EQ(*entry(pipeline, Key::CannyThreshSkinFatFirst), -1);
        EXPECT_EQ(*entry(pipeline, Key::MeatScale), 100);
        EXPECT_EQ(*entry(pipeline, Key::MeatScaleFirst), -1);
        EXPECT_FALSE(*entry(pipeline, Key::SkinFatFlag));
        EXPECT_FALSE(*entry(pipeline, Key::MeatFlag));
        EXPECT_NE(entry(pipeline, Key::DrawModel), nullptr);
        EXPECT_FALSE(holds(pipeline, Key::ImgNum));
        EXPECT_TRUE(pipeline.isStatusOk());
        // Neither the pipeline nor the analysis object is counted.
        std::unique_ptr<FatAnalysis> analysis(new FatAnalysis);
        EXPECT_EQ(InstanceCounter::count("AnalysisPipeline"), 0);
        EXPECT_EQ(InstanceCounter::count("FatAnalysis"), 0);
    }
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}

TEST(AnalysisPipeline, ImageOfTheWrongSizeRunsNeitherMainPipelineNorMetadata)
{
    InputFiles files(wrongSize(), wrongSize());
    AnalysisPipeline pipeline;
    const RecordingLogSink log;
    // Index 0 selects path1 and is published as ImgNum 1. The caller owns the returned output.
    const std::unique_ptr<ImageOutput> output(pipeline.execute(&files.input, 0));
    expectImage(output.get(), files.path1, -1, -1, -1);
    expectMetadataNotSetLogged(log);
    // A rejected image is a result and not a failed run: the status stays Ok although the code is
    // -1 and a failure record was logged.
    EXPECT_TRUE(pipeline.isStatusOk());
    EXPECT_EQ(*entry(pipeline, Key::ImgNum), 1);
    EXPECT_EQ(entry(pipeline, Key::RecIn), &files.input);
    // InputT100 is present and the four keys below are absent, which shows how far the run came.
    EXPECT_NE(entry(pipeline, Key::InputT100), nullptr);
    for (const QString& key : QStringList{Key::setupData, Key::InputImgG, Key::InputT120, Key::Metadata}) {
        EXPECT_FALSE(holds(pipeline, key)) << key.toStdString();
    }
}

TEST(AnalysisPipeline, ImageWhoseLabelIsNotReadGetsItsOverlayReadOnly)
{
    InputFiles files(wrongSize(), labelNotRead());
    AnalysisPipeline pipeline;
    const RecordingLogSink log;
    // Index 1 reads path2, so the wrong-sized first file plays no part.
    const std::unique_ptr<ImageOutput> output(pipeline.execute(&files.input, 1));
    expectImage(output.get(), files.path2, -2, 77, 88);
    EXPECT_TRUE(log.problems().isEmpty());
    EXPECT_EQ(*entry(pipeline, Key::ImgNum), 2);
    // Filled here, unlike in the wrong-size case, while the keys below stay unset: the run goes
    // further but ends before the points.
    EXPECT_NE(entry(pipeline, Key::InputT120), nullptr);
    for (const QString& key : QStringList{Key::setupData, Key::InputImgG, Key::OutputPoints}) {
        EXPECT_FALSE(holds(pipeline, key)) << key.toStdString();
    }
}

// The Result serves both images: image 2 must still report nothing that
// was read from image 1.
TEST(AnalysisPipeline, SecondImageOfTheWrongSizeReportsNoValueOfTheFirst)
{
    InputFiles files(labelNotRead(), wrongSize());
    AnalysisPipeline pipeline;
    const std::unique_ptr<ImageOutput> first(pipeline.execute(&files.input, 0));
    expectImage(first.get(), files.path1, -2, 77, 88);
    // Created after the first run, so the single problem record it must hold comes from the second
    // image.
    const RecordingLogSink log;
    const std::unique_ptr<ImageOutput> second(pipeline.execute(&files.input, 1));
    expectImage(second.get(), files.path2, -1, -1, -1);
    expectMetadataNotSetLogged(log);
}

TEST(AnalysisPipeline, UnreadableFileFailsTheRunsAndGivesNoResult)
{
    InputFiles files(wrongSize(), wrongSize());
    // Only the record changes; files.path1 still names the written file, so the expected message
    // adds the suffix again.
    files.input.setPath1(files.path1 + ".missing");
    AnalysisPipeline pipeline;
    const RecordingLogSink log;
    // A missing file fails the run itself, unlike a wrong size: no output object, a status that is
    // not Ok and no StatusCode entry.
    EXPECT_EQ(pipeline.execute(&files.input, 0), nullptr);
    EXPECT_FALSE(pipeline.isStatusOk());
    EXPECT_EQ(AnalysisPipelineInspector::resultOf(pipeline).getStatusMsg(),
              "Error from CaptureWrapper - Additional error info: 15CaptureFromFile: Error from "
              "CaptureFromFile::getFrame(): File " +
                  files.path1 + ".missing not found");
    EXPECT_FALSE(holds(pipeline, Key::StatusCode));
}

namespace
{
// One overlay and the output expected from it. weight is the text put into the picture, weight_
// the number to be reported; an empty text is expected as -1.
struct OverlayCase
{
    const char* title;
    const char* identifier;
    const char* weight;
    int status;
    int id;
    int weight_;

    // GoogleTest finds this function by argument-dependent lookup and prints the title instead of
    // the struct's raw bytes.
    friend void PrintTo(const OverlayCase& c, std::ostream* os) { *os << c.title; }
};

class AnalysisPipelineOverlay : public testing::TestWithParam<OverlayCase>
{
};
}

// An accepted image whose identifier or weight is missing keeps its points
// and reports what is missing; a missing identifier wins.
INSTANTIATE_TEST_SUITE_P(Values, AnalysisPipelineOverlay,
                         testing::Values(OverlayCase{"both read", "4711", "83", 1, 4711, 83},
                                         OverlayCase{"weight 0", "4711", "0", 11, 4711, 0},
                                         OverlayCase{"weight left out", "4711", "", 11, 4711, -1},
                                         OverlayCase{"identifier 0", "0", "83", 10, 0, 83},
                                         OverlayCase{"both 0", "0", "0", 10, 0, 0}));

// With identifier 4711, weight 83 gives status 1, weight 0 gives 11 and 0, and an empty weight
// gives 11 and -1, so the code alone does not tell a zero from a gap. With both values 0 the
// status is 10, not 11.
TEST_P(AnalysisPipelineOverlay, TurnsMissingValuesIntoStatusCodes)
{
    const OverlayCase& c = GetParam();
    InputFiles files(accepted(OverlayImageMaker().identifier(c.identifier).weight(c.weight)), wrongSize());
    AnalysisPipeline pipeline;
    const std::unique_ptr<ImageOutput> output(pipeline.execute(&files.input, 0));
    expectImage(output.get(), files.path1, c.status, c.id, c.weight_);
    EXPECT_TRUE(pipeline.isStatusOk());
}

TEST(FatAnalysis, ComputeWithoutInputFailsInsteadOfReadingNothing)
{
    const CounterSnapshot snapshot;
    {
        FatAnalysis analysis;
        EXPECT_FALSE(analysis.compute());
        // The output object exists even after a failed compute(), so a caller has to look at the
        // image pointers too.
        ASSERT_NE(analysis.getOutput(), nullptr);
        EXPECT_EQ(analysis.getOutput()->getImage1(), nullptr);
    }
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}

TEST(FatAnalysis, StopsAtTheFirstImageThatFails)
{
    InputFiles files(labelNotRead(), wrongSize());
    const CounterSnapshot snapshot;
    {
        FatAnalysis analysis;
        EXPECT_EQ(analysis.getOutput(), nullptr);
        analysis.setInput(&files.input);
        // The output is still expected to name the old path, so the analysis has to work from its
        // own copy of the record.
        files.input.setPath1("changed after setInput");
        // Codes -2 and -1 neither stop the analysis nor make compute() false; both images get an
        // output.
        ASSERT_TRUE(analysis.compute());
        expectImage(analysis.getOutput()->getImage1(), files.path1, -2, 77, 88);
        expectImage(analysis.getOutput()->getImage2(), files.path2, -1, -1, -1);

        // The first file can be read and the second is missing: compute() is false, image 1 keeps
        // its output and image 2 is null.
        RecognitionInput missing2;
        missing2.setPath1(files.path2);
        missing2.setPath2(files.path2 + ".missing");
        analysis.setInput(&missing2);
        EXPECT_FALSE(analysis.compute());
        ASSERT_NE(analysis.getOutput(), nullptr);
        expectImage(analysis.getOutput()->getImage1(), files.path2, -1, -1, -1);
        EXPECT_EQ(analysis.getOutput()->getImage2(), nullptr);

        // The Result is never cleared: a failed run fails every later one.
        RecognitionInput missing1;
        missing1.setPath1(files.path2 + ".missing");
        analysis.setInput(&missing1);
        EXPECT_FALSE(analysis.compute());
        // The run before had an output for image 1; null shows that it was not left standing.
        EXPECT_EQ(analysis.getOutput()->getImage1(), nullptr);
    }
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}

namespace
{
// A prepared Result and the answer expected from the condition. flag and message are the Result's
// status afterwards, so a case also fixes whether the condition reports an error.
struct ConditionCase
{
    const char* title;
    // Prepares the Result; the condition reads Key::StatusCode.
    std::function<void(Result&, int&)> prepare;
    bool holds;
    int flag;
    const char* message;

    friend void PrintTo(const ConditionCase& c, std::ostream* os) { *os << c.title; }
};

class StatusConditionCases : public testing::TestWithParam<ConditionCase>
{
};
}

// The condition of the metadata branch: codes 1 and -2.
INSTANTIATE_TEST_SUITE_P(
    Keys, StatusConditionCases,
    testing::Values(
        ConditionCase{"first code", [](Result& r, int& v) { v = 1, Key::StatusCode.publish(&r, &v); }, true, 0, ""},
        ConditionCase{"second code", [](Result& r, int& v) { v = -2, Key::StatusCode.publish(&r, &v); }, true, 0, ""},
        ConditionCase{"other code", [](Result& r, int& v) { v = -1, Key::StatusCode.publish(&r, &v); }, false, 0, ""},
        ConditionCase{"no code", [](Result& r, int& v) { v = 10, Key::StatusCode.publish(&r, &v); }, false, 0, ""},
        ConditionCase{"key absent", [](Result&, int&) {}, false, 1, "Condition key StatusCode missing"},
        ConditionCase{"NULL entry", [](Result& r, int&) { r.setToMap(Key::StatusCode, nullptr); }, false, 1,
                      "Condition NULL data pointer on key StatusCode"},
        ConditionCase{"run stopped before",
                      [](Result& r, int& v) {
                          // Code 1 alone would satisfy the condition; the flag set after it turns
                          // the answer to false, and flag 2 with its message must survive.
                          v = 1;
                          Key::StatusCode.publish(&r, &v);
                          r.setStatusFlag(2, "stopped");
                      },
                      false, 2, "stopped"}));

// Codes -1 and 10 answer false and leave the flag at 0. An absent key or a null entry also answers
// false but sets flag 1 with a message, so the two kinds of false stay distinct.
TEST_P(StatusConditionCases, HoldsForTheListedCodesOnly)
{
    const ConditionCase& c = GetParam();
    const RecordingLogSink log;
    Result result;
    // Lives in the test body because the cases publish its address, which must stay valid until
    // the condition has read it.
    int value = 0;
    c.prepare(result, value);
    StatusCondition condition(Key::StatusCode, {Carvanta::Status::StatusOk, Carvanta::Status::StatusLabelMismatch});
    EXPECT_EQ(condition.evaluateCondition(&result), c.holds);
    EXPECT_EQ(result.getStatusFlag(), c.flag);
    EXPECT_EQ(result.getStatusMsg(), c.message);
}

namespace
{
// One scene with the loop variables and points expected after the run. The scene is a function, so
// the picture maker is built when the test runs and not when the cases are registered.
struct LoopCase
{
    const char* title;
    const char* setting4;
    std::function<LayeredImageMaker()> scene;
    // Zero-based: 1 is the second image, whose run includes the meat steps.
    int imageIndex;
    int threshold;
    int thresholdFirst;
    int scale;
    int scaleFirst;
    // In cut-out coordinates, after alignment and refinement.
    cv::Point skin;
    cv::Point fat;
    cv::Point meat;

    friend void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.title; }
};

class AnalysisPipelineLoops : public testing::TestWithParam<LoopCase>
{
};

// Gives (-100, -100) for a key without a point, to keep that apart from (-1, -1), which is
// expected for a point searched for and not found.
cv::Point pointUnder(AnalysisPipeline& pipeline, const AnalysisKey<FindPointData>& key)
{
    FindPointData* point = entry(pipeline, key);
    return point == nullptr ? cv::Point(-100, -100) : point->getPoint();
}
}

// The scenes are those of the layered maker; the cut-out starts at the skin
// row: (168, 112), 302 x 413. Found in it, before alignment: the skin at
// (151, 1), the fat at the top of the second line, row 60, the meat of the
// centred region at (238, 259), found first at scale 90; the skin and fat
// take the meat's column and the fat moves to its line's top there. A loop
// that ends with a find leaves value and first copy equal; one without a
// find ends at its lowest value with the start value as first copy.
INSTANTIATE_TEST_SUITE_P(
    Scenes, AnalysisPipelineLoops,
    testing::Values(
        LoopCase{"setting 100", "100", [] { return LayeredImageMaker(); }, 1, 34, 34, 90, 90, {238, 1}, {238, 60},
                 {238, 259}},
        LoopCase{"setting 110", "110", [] { return LayeredImageMaker(); }, 1, 28, 28, 90, 90, {238, 1}, {238, 60},
                 {238, 259}},
        // Meat from 100: passes at 100 and 90.
        LoopCase{"setting 120", "120", [] { return LayeredImageMaker(); }, 1, 22, 22, 90, 90, {238, 1}, {238, 60},
                 {238, 259}},
        // Every pass of the skin/fat loop runs: 34 down to 2.
        LoopCase{"no fat line", "100", [] { return LayeredImageMaker().withoutFatLines(); }, 1, 2, 34, 90, 90,
                 {238, 1}, {238, -1}, {238, 259}},
        // Meat list A at 200 down to 50, then list B at 90 down to 50.
        LoopCase{"no meat", "100", [] { return LayeredImageMaker().withoutMeat(); }, 1, 34, 34, 50, 200, {151, 1},
                 {151, 60}, {-1, -1}},
        // Image 1 runs no meat step: the meat variables stay as published.
        LoopCase{"first image", "100", [] { return LayeredImageMaker(); }, 0, 34, 34, 100, -1, {151, 1}, {151, 60},
                 {-100, -100}}));

// Settings 100, 110 and 120 are expected to end the skin and fat loop at 34, 28 and 22, with an
// equal first copy because of the find. Without a fat line the loop ends at 2 and the first copy
// is 34; without meat the scale ends at 50 and its first copy is 200.
TEST_P(AnalysisPipelineLoops, EndEachLoopAtItsFindOrItsLowestValue)
{
    const LoopCase& c = GetParam();
    const cv::Mat image = c.scene().overlay(OverlayImageMaker().setting(4, c.setting4)).image();
    // The same picture serves as both files, so imageIndex alone decides which steps run on it.
    InputFiles files(image, image);
    AnalysisPipeline pipeline;
    const std::unique_ptr<ImageOutput> output(pipeline.execute(&files.input, c.imageIndex));
    // Ends the test with the run's message instead of dereferencing entries below that a failed
    // run may not have set.
    ASSERT_TRUE(pipeline.isStatusOk()) << AnalysisPipelineInspector::resultOf(pipeline).getStatusMsg().toStdString();
    // FirstArea starts at row 92 and is 433 high; the cut-out starts 20 rows lower and is 413
    // high, so both end at 525. Skin at (238, 1) in the cut-out is therefore (406, 113) in the
    // frame.
    EXPECT_EQ(*entry(pipeline, Key::SubPointTopLeft), cv::Point(168, 112));
    EXPECT_EQ(*entry(pipeline, Key::CannyThreshSkinFat), c.threshold);
    EXPECT_EQ(*entry(pipeline, Key::CannyThreshSkinFatFirst), c.thresholdFirst);
    EXPECT_EQ(*entry(pipeline, Key::MeatScale), c.scale);
    EXPECT_EQ(*entry(pipeline, Key::MeatScaleFirst), c.scaleFirst);
    // Both flags are false, as published at the start, whether a loop ended with a find or ran
    // out.
    EXPECT_FALSE(*entry(pipeline, Key::SkinFatFlag));
    EXPECT_FALSE(*entry(pipeline, Key::MeatFlag));
    EXPECT_EQ(pointUnder(pipeline, Key::SkinPoint), c.skin);
    EXPECT_EQ(pointUnder(pipeline, Key::FatPoint), c.fat);
    EXPECT_EQ(pointUnder(pipeline, Key::MeatPoint), c.meat);
}

namespace
{
// The casts cut off a fraction instead of rounding, so 151.9 would become 151.
cv::Point pixelOf(const RecognizedPoint& point)
{
    return cv::Point(static_cast<int>(point.x), static_cast<int>(point.y));
}
}

TEST(AnalysisPipeline, TheDrawListMarksTheImageResultsPointsOnTheFrame)
{
    const cv::Mat image = accepted(OverlayImageMaker());
    InputFiles files(image, image);
    const CounterSnapshot snapshot;
    {
        AnalysisPipeline pipeline;
        const std::unique_ptr<ImageOutput> output(pipeline.execute(&files.input, 0));
        ASSERT_NE(output, nullptr);
        // Asserted because the points used below are expected only from an accepted image.
        ASSERT_EQ(output->getStatusCode(), 1);
        // Nothing on the road of an analysis builds the list.
        EXPECT_EQ(AnalysisPipelineInspector::drawStepsOf(pipeline), nullptr);
        EXPECT_EQ(InstanceCounter::count("AddDrawModelWrapper"), 0);
        EXPECT_EQ(InstanceCounter::count("Draw"), 0);

        AnalysisPipelineInspector::createDrawSteps(pipeline);
        iWrapper* list = AnalysisPipelineInspector::drawStepsOf(pipeline);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(InstanceCounter::count("AddDrawModelWrapper"), 1);
        EXPECT_EQ(InstanceCounter::count("Draw"), 1);
        // A second call must keep the existing list, so the same pointer is expected back.
        AnalysisPipelineInspector::createDrawSteps(pipeline);
        EXPECT_EQ(AnalysisPipelineInspector::drawStepsOf(pipeline), list);

        // Fetched before the draw run to check that the run leaves the same object under the key.
        DrawOutput* model = entry(pipeline, Key::DrawModel);
        AnalysisPipelineInspector::runDrawSteps(pipeline);
        ASSERT_TRUE(pipeline.isStatusOk()) << AnalysisPipelineInspector::resultOf(pipeline).getStatusMsg().toStdString();
        EXPECT_EQ(entry(pipeline, Key::DrawModel), model);

        // The crosses of the three points, skin and fat found, meat not,
        // on the frame itself.
        ImageOutput* points = entry(pipeline, Key::OutputPoints);
        ASSERT_NE(points, nullptr);
        EXPECT_GT(points->getPoint2().confidence, 0);
        DrawOutput expected(pixelOf(points->getPoint1()), pixelOf(points->getPoint2()), pixelOf(points->getPoint3()));
        // The reference is a second reading of the file, marked by the same draw code, so the
        // comparison checks which points are drawn and where. PNG is lossless, so pixels can be
        // compared exactly.
        ImgOpenCV marked(cv::imread(files.path1.toStdString(), cv::IMREAD_COLOR));
        expected.draw(nullptr, &marked);
        ImgOpenCV* frame = entry(pipeline, Key::InputImg);
        ASSERT_NE(frame, nullptr);
        // Guards the next check: if nothing were drawn on either picture, they would be equal and
        // prove nothing.
        EXPECT_FALSE(PixelCompare::samePixels(*frame->getDataConst(), image));
        EXPECT_TRUE(PixelCompare::samePixels(*frame->getDataConst(), *marked.getDataConst()));
    }
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}
