/*
 * Tests the steps that wrap single image operations: the Fourier transform and its inverse, lookup
 * table, histogram, merge and split. A contract table checks IDs and keys; the tests after it look
 * at results, output images reused between runs, empty or missing keys, and refusals. Where a unit
 * is deterministic, a test often calls it directly on the same images and takes the expected
 * pixels or message from that call. The helpers put pointers into the Result, so the images and
 * functions behind them must live until the runs are over.
 */
#include "lumivex/Base/UnitFrame.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Operations/FFT.h"
#include "lumivex/Operations/Histogram.h"
#include "lumivex/Operations/InvFFT.h"
#include "lumivex/Operations/Merge.h"
#include "lumivex/Operations/Split.h"
#include "lumivex/Operations/iHistogram.h"
#include "stagewell/Base/Result.h"
#include "stagewell/Models/FFTWrapper.h"
#include "stagewell/Models/HistogramWrapper.h"
#include "stagewell/Models/InvFFTWrapper.h"
#include "stagewell/Models/LookupTableWrapper.h"
#include "stagewell/Models/MergeWrapper.h"
#include "stagewell/Models/SplitWrapper.h"
#include "support/ContractValues.h"
#include "support/NamedByTitle.h"
#include "support/PixelCompare.h"
#include "support/RandomImage.h"
#include "support/RecordingLogSink.h"
#include "support/StepContract.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <opencv2/core.hpp>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace
{
// A host's mapping of one byte, changeable between runs.
class ByteFunction : public Func<unsigned char, unsigned char>
{
public:
    explicit ByteFunction(std::function<unsigned char(unsigned char)> mapping) : mapping(mapping) {}
    unsigned char apply(unsigned char value) override { return mapping(value); }

    // Public so that a test can swap the mapping while the Result keeps pointing to the same
    // object. A step that held on to an earlier table would then give the old pixels.
    std::function<unsigned char(unsigned char)> mapping;
};

// The same as inverting all 8 bits, for example 10 becomes 245, so cv::bitwise_not can supply the
// expected image. The subtraction is done in int and has to be cast back.
unsigned char negative(unsigned char v)
{
    return static_cast<unsigned char>(255 - v);
}

// Every input that a row of the contract table reads, published under the
// keys of its step.
struct OperationValues
{
    ImgOpenCV grey;
    ImgOpenCV colour;
    ByteFunction function{negative};

    // Replaces the pixels but not the ImgOpenCV objects, so pointers published earlier still lead
    // to the current images. The function is left alone and keeps its mapping.
    void reset()
    {
        grey.setImg(RandomImage::uniform(8, 6, CV_8UC1, 5));
        colour.setImg(RandomImage::uniform(8, 6, CV_8UC3, 6));
    }

    // Fills in the keys of all steps at once, since a step reads only its own. The split step gets
    // the colour image because its unit refuses a single channel, and the function appears under
    // two keys because one lookup row uses the default key and the other its own.
    void publish(Result& result)
    {
        for (const char* key : {"in", "reference", "magnitude", "phase", "InputImage", "image", "HistogramInput",
                                "Channel1MergeInput", "Channel2MergeInput", "Channel3MergeInput"}) {
            result.setToMap(key, &grey);
        }
        result.setToMap("SplitInput", &colour);
        result.setToMap("TransformFunction", &function);
        result.setToMap("function", &function);
    }
};

using Fresh = ContractValues<OperationValues>;

// Lets a table row call init() within one expression. After the call the ID is LookupTableWrapper
// in place of anonymousWrapperId, while the keys given to the constructor stay.
LookupTableWrapper* initialised(LookupTableWrapper* step)
{
    step->init();
    return step;
}

// A Result holding the images given, each under its key.
struct Inputs
{
    Inputs(std::initializer_list<std::pair<const char*, ImgOpenCV*>> entries)
    {
        for (const auto& entry : entries) {
            result.setToMap(entry.first, entry.second);
        }
    }

    // The Result holds untyped pointers, so this cast is right only for keys that hold an
    // ImgOpenCV. The key of a lookup function must not be read this way.
    ImgOpenCV* operator[](const char* key) { return static_cast<ImgOpenCV*>(result.getFromMap(key)); }

    Result result;
};

void run(iWrapper* step, Result& result)
{
    WrapperBase::runStep(step, &result);
}

class ImageOperationSteps : public testing::Test
{
protected:
    // The Result logs every failure; the tests read them from the Result.
    const RecordingLogSink quiet;
};
}

// After its title a row gives the ID, the counted names of step and unit, the input keys, the
// output keys and the way to build the step. The default outputs of the split step really are
// Channel1, Channel2Channel3 and Output3; whatever reads them must use these spellings.
STEP_CONTRACT_TESTS(
    ImageOperationStepContract,
    StepContract{"FFT", "FFTWrapper", "FFTWrapper", "FFT", {"in"}, {"magnitude", "phase"},
                 [] { return new FFTWrapper("in", "magnitude", "phase"); }, Fresh::publishFresh, nullptr},
    StepContract{"InvFFT", "InvFFTWrapper", "InvFFTWrapper", "InvFFT", {"reference", "magnitude", "phase"}, {"out"},
                 [] { return new InvFFTWrapper("reference", "magnitude", "phase", "out"); }, Fresh::publishFresh,
                 nullptr},
    // Until init() the step keeps the anonymous ID, which its messages show.
    StepContract{"LookupTableDefaultKeys", "anonymousWrapperId", "LookupTableWrapper", "LookupTable",
                 {"InputImage", "TransformFunction"}, {"OutputImage"}, [] { return new LookupTableWrapper; },
                 Fresh::publishFresh, nullptr},
    StepContract{"LookupTableAfterInit", "LookupTableWrapper", "LookupTableWrapper", "LookupTable",
                 {"image", "function"}, {"mapped"},
                 [] { return initialised(new LookupTableWrapper("image", "function", "mapped")); },
                 Fresh::publishFresh, nullptr},
    StepContract{"HistogramDefaultKeys", "HistogramWrapper", "HistogramWrapper", "Histogram", {"HistogramInput"},
                 {"HistogramOutput"}, [] { return new HistogramWrapper(new Histogram(false)); }, Fresh::publishFresh,
                 nullptr},
    StepContract{"MergeDefaultKeys", "MergeWrapper", "MergeWrapper", "Merge",
                 {"Channel1MergeInput", "Channel2MergeInput", "Channel3MergeInput"}, {"MergeOutput"},
                 [] { return new MergeWrapper(new Merge); }, Fresh::publishFresh, nullptr},
    StepContract{"SplitDefaultKeys", "SplitWrapper", "SplitWrapper", "Split", {"SplitInput"},
                 {"Channel1", "Channel2Channel3", "Output3"}, [] { return new SplitWrapper; }, Fresh::publishFresh,
                 nullptr});

TEST_F(ImageOperationSteps, FourierStepsStoreTheUnitsTransformAndItsInverse)
{
    ImgOpenCV first(RandomImage::uniform(12, 10, CV_8UC1, 21));
    ImgOpenCV second(RandomImage::uniform(12, 10, CV_8UC1, 22));
    Inputs inputs{{"in", &first}};
    FFTWrapper forward("in", "magnitude", "phase");
    // Reads what the forward step stores, as both use the keys magnitude and phase. The image
    // under "in" serves as reference.
    InvFFTWrapper inverse("in", "magnitude", "phase", "back");

    run(&forward, inputs.result);
    ImgOpenCV* magnitude = inputs["magnitude"];
    ImgOpenCV* phase = inputs["phase"];
    ASSERT_NE(magnitude, nullptr);
    ASSERT_NE(phase, nullptr);

    // Later runs store the same two images, holding the latest transform.
    inputs.result.setToMap("in", &second);
    run(&forward, inputs.result);
    // The address is unchanged but the pixels now belong to the second image, so whoever needs the
    // first transform has to copy it before the next run.
    EXPECT_EQ(inputs["magnitude"], magnitude);
    EXPECT_EQ(inputs["phase"], phase);
    FFT fft;
    ImgOpenCV* expectedMagnitude = nullptr;
    ImgOpenCV* expectedPhase = nullptr;
    // A separate unit supplies the expected transform of the second image. Had the step kept its
    // first transform, the comparison below would fail, because the two input images differ.
    fft.compute(&second, &expectedMagnitude, &expectedPhase);
    EXPECT_TRUE(PixelCompare::samePixels(*magnitude->getDataConst(), *expectedMagnitude->getDataConst()));
    EXPECT_TRUE(PixelCompare::samePixels(*phase->getDataConst(), *expectedPhase->getDataConst()));

    run(&inverse, inputs.result);
    ASSERT_EQ(inputs.result.getStatusFlag(), 0) << inputs.result.getStatusMsg().toStdString();
    InvFFT direct;
    ImgOpenCV* expectedBack = nullptr;
    direct.compute(&second, expectedMagnitude, expectedPhase, &expectedBack);
    ASSERT_NE(inputs["back"], nullptr);
    EXPECT_TRUE(PixelCompare::samePixels(*inputs["back"]->getDataConst(), *expectedBack->getDataConst()));
}

// The step keeps one FFT unit, and a failed status stays with that unit. The colour image is
// refused; the grey one, which a new step would accept, then ends with the very same message.
TEST_F(ImageOperationSteps, AFourierUnitThatFailedFailsEveryLaterRun)
{
    ImgOpenCV colour(RandomImage::uniform(8, 8, CV_8UC3, 23));
    ImgOpenCV grey(RandomImage::uniform(8, 8, CV_8UC1, 24));
    FFT refusing;
    ImgOpenCV* unused = nullptr;
    // Called only to obtain the refusal text, so both outputs may go to one pointer that nobody
    // uses.
    refusing.compute(&colour, &unused, &unused);
    const QString message = "Error from FFTWrapper - Additional error info: " + refusing.getStatusMessage();

    FFTWrapper step("in", "magnitude", "phase");
    // The order counts: with the grey image first, the first pass would succeed. Each pass has a
    // new Result, so the second error cannot be a leftover of the first.
    for (ImgOpenCV* image : {&colour, &grey}) {
        Inputs inputs{{"in", image}};
        run(&step, inputs.result);
        EXPECT_EQ(inputs.result.getStatusFlag(), 1);
        EXPECT_EQ(inputs.result.getStatusMsg(), message);
        EXPECT_FALSE(inputs.result.contains("magnitude"));
        EXPECT_FALSE(inputs.result.contains("phase"));
    }
}

TEST_F(ImageOperationSteps, TheInverseStepPassesItsUnitsRefusalOn)
{
    ImgOpenCV reference(RandomImage::uniform(8, 8, CV_8UC1, 25));
    ImgOpenCV magnitude(cv::Mat(8, 8, CV_64FC1, cv::Scalar(1)));
    // Has 6 rows against the 8 of the magnitude, with the same type, so the inverse unit refuses
    // the pair.
    ImgOpenCV phase(cv::Mat(6, 8, CV_64FC1, cv::Scalar(0)));
    InvFFT direct;
    ImgOpenCV* unused = nullptr;
    direct.compute(&reference, &magnitude, &phase, &unused);

    Inputs inputs{{"reference", &reference}, {"magnitude", &magnitude}, {"phase", &phase}};
    InvFFTWrapper step("reference", "magnitude", "phase", "back");
    run(&step, inputs.result);
    EXPECT_EQ(inputs.result.getStatusFlag(), 1);
    EXPECT_EQ(inputs.result.getStatusMsg(), "Error from InvFFTWrapper - Additional error info: " +
                                                direct.getStatusMessage());
    EXPECT_FALSE(inputs.result.contains("back"));
}

namespace
{
struct EmptyKeyCase
{
    const char* title;
    std::function<iWrapper*()> make;
    // Published under their own names; the empty key is never published.
    QStringList published;
    const char* message;

    friend void PrintTo(const EmptyKeyCase& c, std::ostream* os) { *os << c.title; }
};

class EmptyKeys : public testing::TestWithParam<EmptyKeyCase>
{
};
}

// Empty names stay empty (only the histogram step puts defaults in their
// place), so the empty key's own message is the one that remains.
INSTANTIATE_TEST_SUITE_P(
    Steps, EmptyKeys,
    testing::Values(
        EmptyKeyCase{"FFTEmptyInput", [] { return new FFTWrapper("", "magnitude", "phase"); }, {},
                     "I/O Error from FFTWrapper:  is NULL - Additional error info: Attempt to retrieve empty key"},
        EmptyKeyCase{"InvFFTMissingMagnitudeThenEmptyPhase",
                     [] { return new InvFFTWrapper("reference", "magnitude", "", "back"); }, {"reference"},
                     "I/O Error from InvFFTWrapper:  is NULL - Additional error info: Attempt to retrieve empty key"},
        EmptyKeyCase{"MergeFourEmptyNames", [] { return new MergeWrapper(new Merge, "", "", "", ""); }, {},
                     "I/O Error from MergeWrapper:  is NULL - Additional error info: Attempt to retrieve empty key"},
        EmptyKeyCase{"SplitEmptyInput", [] { return new SplitWrapper("", "a", "b", "c"); }, {},
                     "I/O Error from SplitWrapper:  is NULL - Additional error info: Attempt to retrieve empty key"}),
    NamedByTitle());

// The last failed read decides the message. In the inverse row the reference is found, magnitude
// is missing and the empty phase key is read after it, so the message about the empty key replaces
// the one about magnitude.
TEST_P(EmptyKeys, AreReportedWithAnEmptyKeyName)
{
    const RecordingLogSink quiet;
    ImgOpenCV image(RandomImage::uniform(4, 4, CV_8UC1, 26));
    Result result;
    for (const QString& key : GetParam().published) {
        result.setToMap(key, &image);
    }
    const std::unique_ptr<iWrapper> step(GetParam().make());
    WrapperBase::runStep(step.get(), &result);
    EXPECT_EQ(result.getStatusFlag(), 1);
    EXPECT_EQ(result.getStatusMsg(), GetParam().message);
}

TEST_F(ImageOperationSteps, TheLookupTableStepAsksTheFunctionAnewOnEveryRun)
{
    const cv::Mat pixels = RandomImage::uniform(7, 9, CV_8UC3, 27);
    ImgOpenCV image(pixels);
    ByteFunction function(negative);
    Inputs inputs{{"InputImage", &image}};
    inputs.result.setToMap("TransformFunction", &function);
    LookupTableWrapper step;

    run(&step, inputs.result);
    ImgOpenCV* mapped = inputs["OutputImage"];
    ASSERT_NE(mapped, nullptr);
    cv::Mat negated;
    cv::bitwise_not(pixels, negated);
    EXPECT_TRUE(PixelCompare::samePixels(*mapped->getDataConst(), negated));
    EXPECT_TRUE(PixelCompare::samePixels(*image.getDataConst(), pixels));

    // Changes the mapping inside the object already published: v ^ 0x0F flips the lower four bits,
    // so 0x3C becomes 0x33. The step sees this only if it calls the function again.
    function.mapping = [](unsigned char v) { return static_cast<unsigned char>(v ^ 0x0F); };
    run(&step, inputs.result);
    EXPECT_EQ(inputs["OutputImage"], mapped);
    cv::Mat flipped;
    // Scalar::all is needed for three channels; a plain cv::Scalar(0x0F) would set the first
    // channel and leave 0 for the others.
    cv::bitwise_xor(pixels, cv::Scalar::all(0x0F), flipped);
    EXPECT_TRUE(PixelCompare::samePixels(*mapped->getDataConst(), flipped));
}

TEST_F(ImageOperationSteps, TheLookupTableStepRefusesImagesOfMoreThanEightBits)
{
    // One type has 16 bits and one channel, the other floats and three channels; what they share
    // is a depth other than 8 bits.
    for (int type : {CV_16UC1, CV_32FC3}) {
        ImgOpenCV image(cv::Mat::zeros(4, 4, type));
        ByteFunction function(negative);
        Inputs inputs{{"InputImage", &image}};
        inputs.result.setToMap("TransformFunction", &function);
        // A new step for each type, so that the second refusal cannot come from a unit that had
        // failed before. Without init() the message would carry anonymousWrapperId.
        LookupTableWrapper step;
        step.init();
        run(&step, inputs.result);
        EXPECT_EQ(inputs.result.getStatusFlag(), 1);
        EXPECT_EQ(inputs.result.getStatusMsg(), "Error from LookupTableWrapper - Additional error info: "
                                                "11LookupTable: Input image is not CV_8UC{n}, where n is count of "
                                                "chanels.");
        EXPECT_FALSE(inputs.result.contains("OutputImage"));
    }
}

namespace
{
// A histogram unit that records which form was called and answers with an
// image of its own.
class RecordingHistogram : public UnitFrame<iHistogram>
{
    INSTANCE_COUNTED

public:
    RecordingHistogram() : UnitFrame<iHistogram>("18RecordingHistogram") {}

    // All four forms end in record(), and those without a mask pass null. A test can thus see
    // whether a mask arrived, but not whether the step used getHistogram() or calculate().
    ImgOpenCV* getHistogram(ImgOpenCV* image) override { return record(image, nullptr); }
    ImgOpenCV* getHistogram(ImgOpenCV* image, ImgOpenCV* mask) override { return record(image, mask); }
    ImgOpenCV* calculate(ImgOpenCV* image) override { return record(image, nullptr); }
    ImgOpenCV* calculate(ImgOpenCV* image, ImgOpenCV* mask) override { return record(image, mask); }

    int calls = 0;
    ImgOpenCV* lastImage = nullptr;
    ImgOpenCV* lastMask = nullptr;
    // A member, so the test knows its address and it stays valid as long as the unit does. It can
    // stay empty because only the address is compared.
    ImgOpenCV chart;

private:
    ImgOpenCV* record(ImgOpenCV* image, ImgOpenCV* mask)
    {
        ++calls;
        lastImage = image;
        lastMask = mask;
        return &chart;
    }
};

struct HistogramCase
{
    const char* title;
    std::function<HistogramWrapper*(RecordingHistogram*)> make;
    const char* inKey;
    const char* maskKey;
    const char* outKey;

    friend void PrintTo(const HistogramCase& c, std::ostream* os) { *os << c.title; }
};

class HistogramKeys : public testing::TestWithParam<HistogramCase>
{
};
}

// Two names mean input and output; three mean input, mask and output. An empty input or output
// name falls back to its default, while an empty mask name has no default and means that no mask
// is used.
INSTANTIATE_TEST_SUITE_P(
    Constructors, HistogramKeys,
    testing::Values(
        HistogramCase{"UnitOnly", [](RecordingHistogram* h) { return new HistogramWrapper(h); }, "HistogramInput", "",
                      "HistogramOutput"},
        HistogramCase{"EmptyNamesTakeTheDefaults", [](RecordingHistogram* h) { return new HistogramWrapper(h, "", ""); },
                      "HistogramInput", "", "HistogramOutput"},
        HistogramCase{"OwnKeys", [](RecordingHistogram* h) { return new HistogramWrapper(h, "grey", "chart"); },
                      "grey", "", "chart"},
        HistogramCase{"EmptyMaskIsNoMask",
                      [](RecordingHistogram* h) { return new HistogramWrapper(h, "", "", ""); }, "HistogramInput", "",
                      "HistogramOutput"},
        HistogramCase{"WithMask",
                      [](RecordingHistogram* h) { return new HistogramWrapper(h, "grey", "area", "chart"); }, "grey",
                      "area", "chart"}),
    NamedByTitle());

TEST_P(HistogramKeys, ReadTheImageAndTheMaskOnlyWhenItsKeyIsSet)
{
    const HistogramCase& c = GetParam();
    auto* unit = new RecordingHistogram;
    const std::unique_ptr<HistogramWrapper> step(c.make(unit));
    EXPECT_EQ(step->getID(), "HistogramWrapper");
    ImgOpenCV image;
    ImgOpenCV mask;
    // The mask is published in every row, also where the step has no mask key. A null lastMask
    // then shows that the step did not pick it up, and not merely that there was none to find.
    Inputs inputs{{c.inKey, &image}, {"area", &mask}};
    run(step.get(), inputs.result);
    EXPECT_EQ(inputs.result.getStatusFlag(), 0) << inputs.result.getStatusMsg().toStdString();
    EXPECT_EQ(unit->calls, 1);
    EXPECT_EQ(unit->lastImage, &image);
    EXPECT_EQ(unit->lastMask, QString(c.maskKey).isEmpty() ? nullptr : &mask);
    EXPECT_EQ(inputs[c.outKey], &unit->chart);
}

TEST_F(ImageOperationSteps, TheHistogramStepReadsTheMaskOnlyAfterTheImage)
{
    ImgOpenCV image;
    // Stored under the output key beforehand, to show that a failed run neither replaces nor
    // removes what is there.
    ImgOpenCV earlier;
    auto* unit = new RecordingHistogram;
    HistogramWrapper step(unit, "grey", "area", "chart");

    Inputs maskMissing{{"grey", &image}, {"chart", &earlier}};
    run(&step, maskMissing.result);
    EXPECT_EQ(maskMissing.result.getStatusMsg(),
              "I/O Error from HistogramWrapper: area is NULL - Additional error info: key missing");
    EXPECT_EQ(maskMissing["chart"], &earlier);

    // With both missing the image's message remains: the mask is not read.
    Inputs bothMissing{{"chart", &earlier}};
    run(&step, bothMissing.result);
    // The first failure remains here, unlike in the inverse Fourier step, which reads on and
    // reports the last one.
    EXPECT_EQ(bothMissing.result.getStatusMsg(),
              "I/O Error from HistogramWrapper: grey is NULL - Additional error info: key missing");
    EXPECT_EQ(unit->calls, 0);
}

TEST_F(ImageOperationSteps, TheHistogramStepStoresTheChartOfItsUnit)
{
    ImgOpenCV image(RandomImage::uniform(20, 30, CV_8UC1, 28));
    ImgOpenCV mask(cv::Mat::zeros(20, 30, CV_8UC1));
    // rowRange leaves out its end, so rows 0 to 4 are set and 5 x 30 = 150 of the 600 pixels
    // count. A step that lost the mask would count them all.
    mask.getData()->rowRange(0, 5).setTo(255);
    auto* unit = new Histogram(false);
    HistogramWrapper step(unit, "", "area", "");
    Inputs inputs{{"HistogramInput", &image}, {"area", &mask}};
    run(&step, inputs.result);
    ASSERT_NE(inputs["HistogramOutput"], nullptr);
    Histogram direct(false);
    EXPECT_TRUE(PixelCompare::samePixels(*inputs["HistogramOutput"]->getDataConst(),
                                         *direct.getHistogram(&image, &mask)->getDataConst()));
}

TEST_F(ImageOperationSteps, MergeAndSplitStepsJoinAndTakeApartTheChannels)
{
    const cv::Mat colour = RandomImage::uniform(5, 7, CV_8UC3, 29);
    ImgOpenCV image(colour);
    Inputs inputs{{"SplitInput", &image}};
    SplitWrapper split;
    run(&split, inputs.result);
    ASSERT_EQ(inputs.result.getStatusFlag(), 0) << inputs.result.getStatusMsg().toStdString();
    std::vector<cv::Mat> planes;
    cv::split(colour, planes);
    // In the order of the planes that cv::split gives; the shared index ties each key to its
    // channel.
    const char* outputs[] = {"Channel1", "Channel2Channel3", "Output3"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(inputs[outputs[i]], nullptr) << outputs[i];
        EXPECT_TRUE(PixelCompare::samePixels(*inputs[outputs[i]]->getDataConst(), planes[i])) << outputs[i];
    }
    EXPECT_FALSE(inputs.result.contains("Channel2"));
    EXPECT_FALSE(inputs.result.contains("Channel3"));

    // The planes merged back in another order, under keys of the step's own.
    inputs.result.setToMap("b", inputs["Output3"]);
    // The middle channel stays in the middle, so only the first and last change places. A merge
    // step that swapped these two inputs would give back the original image and fail the
    // comparison.
    inputs.result.setToMap("g", inputs["Channel2Channel3"]);
    inputs.result.setToMap("r", inputs["Channel1"]);
    MergeWrapper merge(new Merge, "b", "g", "r", "merged");
    run(&merge, inputs.result);
    ASSERT_NE(inputs["merged"], nullptr) << inputs.result.getStatusMsg().toStdString();
    cv::Mat reversed;
    cv::merge(std::vector<cv::Mat>{planes[2], planes[1], planes[0]}, reversed);
    EXPECT_TRUE(PixelCompare::samePixels(*inputs["merged"]->getDataConst(), reversed));
}

TEST_F(ImageOperationSteps, ChannelStepsPassTheirUnitsRefusalsOn)
{
    ImgOpenCV grey(RandomImage::uniform(5, 7, CV_8UC1, 30));
    ImgOpenCV smaller(RandomImage::uniform(4, 7, CV_8UC1, 31));
    Split split;
    ImgOpenCV* unused = nullptr;
    // Run for its message alone: an image with one channel is refused, and the three outputs go to
    // a pointer that is not used.
    split.calculate(&grey, &unused, &unused, &unused);
    Merge merge;
    // The second channel has 4 rows against 5. The inputs come in the same order as in the step's
    // run below, so that both refusals give the same text.
    merge.calculate(&grey, &smaller, &grey);

    Inputs one{{"SplitInput", &grey}};
    SplitWrapper splitStep;
    run(&splitStep, one.result);
    EXPECT_EQ(one.result.getStatusFlag(), 1);
    EXPECT_EQ(one.result.getStatusMsg(), "Error from SplitWrapper - Additional error info: " + split.getStatusMessage());
    for (const char* key : {"Channel1", "Channel2Channel3", "Output3"}) {
        EXPECT_FALSE(one.result.contains(key)) << key;
    }

    Inputs mixed{{"Channel1MergeInput", &grey}, {"Channel2MergeInput", &smaller}, {"Channel3MergeInput", &grey}};
    MergeWrapper mergeStep(new Merge);
    run(&mergeStep, mixed.result);
    EXPECT_EQ(mixed.result.getStatusFlag(), 1);
    EXPECT_EQ(mixed.result.getStatusMsg(), "Error from MergeWrapper - Additional error info: " + merge.getStatusMessage());
    EXPECT_FALSE(mixed.result.contains("MergeOutput"));
}

TEST_F(ImageOperationSteps, AMergeStepWithoutAMergeFailsEveryRun)
{
    ImgOpenCV grey(RandomImage::uniform(5, 7, CV_8UC1, 32));
    MergeWrapper step(nullptr);
    EXPECT_EQ(step.getID(), "MergeWrapper");
    // Runs the same step twice, each time with a new Result, to show that the missing merge is
    // reported again and not just once. The constructor accepts the null and still sets the ID.
    for (int k = 0; k < 2; ++k) {
        Inputs inputs{{"Channel1MergeInput", &grey}, {"Channel2MergeInput", &grey}, {"Channel3MergeInput", &grey}};
        run(&step, inputs.result);
        EXPECT_EQ(inputs.result.getStatusFlag(), 1);
        EXPECT_EQ(inputs.result.getStatusMsg(), "Error from MergeWrapper - Additional error info: Null pointer "
                                                "argument. Arithemtic operation can not be null.");
        EXPECT_FALSE(inputs.result.contains("MergeOutput"));
    }
}
