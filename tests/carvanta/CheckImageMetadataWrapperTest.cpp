/*
 * Tests the image check step and the metadata step, each run alone on images made in memory. What
 * they share, such as IDs, instance counts, read failures and a status that is already set, is
 * tested once for both through StepCase. The later tests cover each step's own output: the status
 * code for accepted and rejected images, and the identifier and weight read from the overlay. In
 * both steps the stored output keeps its address from run to run while its content changes.
 */
#include "carvanta/CoreModels/CarvantaStatus.h"
#include "carvanta/CoreModels/Metadata.h"
#include "carvanta/Wrappers/CheckImageWrapper.h"
#include "carvanta/Wrappers/MetadataProcessorWrapper.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "samples/OverlayImageMaker.h"
#include "stagewell/Base/Result.h"
#include "support/NamedByTitle.h"
#include "support/StepContract.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{
struct StepCase
{
    const char* title;
    // Builds a new step that reads the given key; the caller owns it and must delete it.
    std::function<iWrapper*(QString imageKey)> make;
    // The check step is expected to report a general default ID, while the metadata step reports
    // its class name. Error messages start with this ID, so the expected texts depend on it.
    const char* id;
    const char* className;
    const char* unitClassName;

    friend void PrintTo(const StepCase& c, std::ostream* os) { *os << c.title; }
};

class BothSteps : public testing::TestWithParam<StepCase>
{
};

iWrapper* checkStep(QString imageKey)
{
    return new CheckImageWrapper(imageKey, "StatusCode");
}

iWrapper* metadataStep(QString imageKey)
{
    return new MetadataProcessorWrapper(imageKey, "Metadata");
}

const StepCase checkCase{"Check", checkStep, "anonymousWrapperId", "CheckImageWrapper", "CheckImage"};
const StepCase metadataCase{"Metadata", metadataStep, "MetadataProcessorWrapper", "MetadataProcessorWrapper",
                            "MetadataProcessor"};

// Made on first use: the maker's cells are constants of another file.
ImgOpenCV* acceptedImage()
{
    // Built once and shared by several tests, so no test may change its pixels.
    static ImgOpenCV accepted(OverlayImageMaker().image());
    return &accepted;
}

// One run of the step on the image under `key`, which must not fail.
void expectCleanRun(iWrapper& step, const char* key, ImgOpenCV& image, Result& result)
{
    // The result is given the image's address, so the image must stay alive for as long as the
    // result is used.
    result.setToMap(key, &image);
    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(result.getStatusFlag(), 0);
    EXPECT_EQ(result.getStatusMsg(), "");
}
}

TEST_P(BothSteps, IdCountedNamesAndOwnershipOfTheUnit)
{
    // The lambda makes a fresh step on each call, so the contract check can create and delete
    // steps as it needs.
    StepContract::expectIdAndCountsOf([this] { return GetParam().make("InputT100"); }, GetParam().id,
                                      GetParam().className, {GetParam().unitClassName});
}

TEST_P(BothSteps, ImageReadFailuresStopTheRunWithTheStepsId)
{
    const QString prefix = QString("I/O Error from ") + GetParam().id + ": ";
    // Three ways for the read to fail: the key is absent, the key holds a null pointer, or the key
    // itself is empty. The first part of the message names the key, so for the empty key nothing
    // stands between the prefix and " is NULL".
    struct
    {
        QString key;
        std::function<void(Result&)> prepare;
        QString expected;
    } cases[] = {
        {"InputT100", [](Result&) {}, prefix + "InputT100 is NULL - Additional error info: key missing"},
        {"InputT100", [](Result& r) { r.setToMap("InputT100", nullptr); },
         prefix + "InputT100 is NULL - Additional error info: NULL data pointer"},
        {"", [](Result&) {}, prefix + " is NULL - Additional error info: Attempt to retrieve empty key"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<iWrapper> step(GetParam().make(c.key));
        Result result;
        c.prepare(result);
        WrapperBase::runStep(step.get(), &result);
        EXPECT_EQ(result.getStatusFlag(), 1);
        EXPECT_EQ(result.getStatusMsg(), c.expected);
        // Both output keys are checked whichever step is running, because the same test serves the
        // two steps.
        EXPECT_FALSE(result.contains("StatusCode"));
        EXPECT_FALSE(result.contains("Metadata"));
    }
}

TEST_P(BothSteps, BodyEnteredWithAStatusSetReadsButStoresNothing)
{
    std::unique_ptr<iWrapper> step(GetParam().make("InputT100"));
    Result result;
    result.setToMap("InputT100", acceptedImage());
    // The image is present and valid, so the status set here is the only reason for the step to
    // store nothing.
    result.setStatusFlag(1, "earlier");
    // The body is called directly instead of through runStep, so the step must be given its result
    // by hand first.
    step->setData(&result);
    step->wrapperBody();
    EXPECT_EQ(result.getStatusMsg(), "earlier");
    EXPECT_FALSE(result.contains("StatusCode"));
    EXPECT_FALSE(result.contains("Metadata"));
}

INSTANTIATE_TEST_SUITE_P(Steps, BothSteps, testing::Values(checkCase, metadataCase),
                         NamedByTitle());

namespace
{
struct CodeCase
{
    const char* title;
    // Makes the image when the test runs, because the maker depends on constants of another file
    // that may not be set up yet during static initialization.
    std::function<cv::Mat()> image;
    int code;

    friend void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.title; }
};

class CheckImageWrapperCodes : public testing::TestWithParam<CodeCase>
{
};
}

// A rejected image is a normal outcome: the run's flag stays 0 and the verdict is found only in
// the stored code. Code that looks at the flag alone would miss a rejection.
TEST_P(CheckImageWrapperCodes, RejectedImageIsStoredNotFailed)
{
    ImgOpenCV image(GetParam().image());
    CheckImageWrapper step("InputT100", "StatusCode");
    Result result;
    expectCleanRun(step, "InputT100", image, result);
    ASSERT_FALSE(result.isNull("StatusCode"));
    EXPECT_EQ(*static_cast<int*>(result.getFromMap("StatusCode")), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckImageWrapperCodes,
    testing::Values(CodeCase{"Accepted", [] { return OverlayImageMaker().image(); }, Carvanta::Status::StatusOk},
                    CodeCase{"WrongSize", [] { return OverlayImageMaker().size(640, 480).image(); },
                             Carvanta::Status::StatusWrongSize},
                    CodeCase{"NoLabel", [] { return OverlayImageMaker().label("").image(); },
                             Carvanta::Status::StatusLabelMismatch}),
    NamedByTitle());

TEST(CheckImageWrapper, TwoRunsStoreTheSameCodeWithTheSecondValue)
{
    // Declared before the result that will refer to it, so it is destroyed after it.
    ImgOpenCV rejected(OverlayImageMaker().size(640, 480).image());
    CheckImageWrapper step("InputT100", "StatusCode");
    Result result;
    result.setToMap("InputT100", acceptedImage());
    WrapperBase::runStep(&step, &result);
    // Kept across the second run on purpose; the value behind it is read again below.
    const int* first = static_cast<int*>(result.getFromMap("StatusCode"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(*first, 1);

    result.setToMap("InputT100", &rejected);
    WrapperBase::runStep(&step, &result);
    // The second run reuses the same int, so the old pointer now reads -1 where it read 1 before.
    EXPECT_EQ(result.getFromMap("StatusCode"), first);
    EXPECT_EQ(*first, -1);
}

namespace
{
struct OverlayCase
{
    const char* title;
    const char* identifier;
    const char* weight;
    // The expected numbers, where -1 stands for a value that was not read.
    int id;
    int weightValue;

    friend void PrintTo(const OverlayCase& c, std::ostream* os) { *os << c.title; }
};

class MetadataProcessorWrapperReads : public testing::TestWithParam<OverlayCase>
{
};
}

TEST_P(MetadataProcessorWrapperReads, StoresTheUnitsRecord)
{
    ImgOpenCV image(OverlayImageMaker().identifier(GetParam().identifier).weight(GetParam().weight).image());
    MetadataProcessorWrapper step("InputT120", "Metadata");
    Result result;
    expectCleanRun(step, "InputT120", image, result);
    const Metadata* record = static_cast<Metadata*>(result.getFromMap("Metadata"));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->id, GetParam().id);
    EXPECT_EQ(record->weight, GetParam().weightValue);
}

// An empty weight costs only the weight: "77" alone gives 77 and -1. A comma in the identifier
// makes three parts with the weight, "1", "2" and "3", and then neither value is taken, giving -1
// and -1.
INSTANTIATE_TEST_SUITE_P(Cases, MetadataProcessorWrapperReads,
                         testing::Values(OverlayCase{"IdAndWeight", "123", "456", 123, 456},
                                         OverlayCase{"IdOnly", "77", "", 77, -1},
                                         OverlayCase{"ThreeParts", "1,2", "3", -1, -1}),
                         NamedByTitle());

TEST(MetadataProcessorWrapper, EveryRunRewritesTheSameRecord)
{
    ImgOpenCV second(OverlayImageMaker().identifier("9").weight("8").image());
    MetadataProcessorWrapper step("InputT120", "Metadata");
    Result result;
    result.setToMap("InputT120", acceptedImage());
    WrapperBase::runStep(&step, &result);
    // This pointer is not fetched again after the second run, so the later checks through it prove
    // that the record was rewritten in place: 1234 and 56 become 9 and 8.
    const Metadata* record = static_cast<Metadata*>(result.getFromMap("Metadata"));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->id, 1234);
    EXPECT_EQ(record->weight, 56);

    // Replaces the image under the same key; the step looks the key up on each run and so picks up
    // the new one.
    result.setToMap("InputT120", &second);
    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(result.getFromMap("Metadata"), record);
    EXPECT_EQ(record->id, 9);
    EXPECT_EQ(record->weight, 8);
}
