/*
 * Pins down how a step built on WrapperBase reads its inputs, words its messages and decides
 * whether to run. ProbeStep makes the protected members callable and counts its runs. A test hands
 * it a Result through setData, then reads or executes, and looks at the status the step left in
 * that Result. The reads by key state are table-driven: a ReadCase prepares the Result, and one
 * shared test body checks flag, message and returned pointer.
 */
#include "stagewell/Base/Result.h"
#include "stagewell/Base/WrapperBase.h"
#include "support/NamedByTitle.h"
#include "support/RecordingLogSink.h"

#include <gtest/gtest.h>

#include <opencv2/core/types.hpp>

#include <functional>

namespace
{
// Exposes the protected builders and the typed read.
class ProbeStep : public WrapperBase
{
    INSTANCE_COUNTED

public:
    explicit ProbeStep(QString id = "X") : WrapperBase(id) {}
    void wrapperBody() override { ++runs; }

    using WrapperBase::createError;
    using WrapperBase::createErrorNULL;
    using WrapperBase::createStopMsg;
    using WrapperBase::getPortData;

    int runs = 0;
};

struct ReadCase
{
    const char* title;
    std::function<void(Result&)> prepare;
    const char* key;
    bool required;
    int expectedFlag;
    const char* expectedMessage;

    // GoogleTest finds this by argument-dependent lookup and prints the title for a case instead
    // of the bytes of the struct.
    friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.title; }
};

class PortReads : public testing::TestWithParam<ReadCase>
{
};

// The Present case checks its address, not its value: the read must return the very pointer put in
// the map.
int stored = 42;

TEST_P(PortReads, FollowTheOrderOfTests)
{
    Result result;
    GetParam().prepare(result);
    ProbeStep step;
    step.setData(&result);
    int* read = step.getPortData<int>(GetParam().key, GetParam().required);
    EXPECT_EQ(result.getStatusFlag(), GetParam().expectedFlag);
    EXPECT_EQ(result.getStatusMsg(), GetParam().expectedMessage);
    // Flag 0 alone does not mean that a pointer is due: AbsentOptional and NullOptional leave the
    // flag at 0 too, yet expect nullptr.
    if (GetParam().expectedFlag == 0 && result.contains(GetParam().key) && !result.isNull(GetParam().key)) {
        EXPECT_EQ(read, &stored);
    } else {
        EXPECT_EQ(read, nullptr);
    }
}

// An empty key fails whether or not it is required, while an absent or null entry fails just when
// it is required.
INSTANTIATE_TEST_SUITE_P(
    KeyStates, PortReads,
    testing::Values(
        ReadCase{"EmptyKeyRequired", [](Result&) {}, "", true, 1,
                 "I/O Error from X:  is NULL - Additional error info: Attempt to retrieve empty key"},
        ReadCase{"EmptyKeyOptional", [](Result&) {}, "", false, 1,
                 "I/O Error from X:  is NULL - Additional error info: Attempt to retrieve empty key"},
        ReadCase{"AbsentOptional", [](Result&) {}, "k", false, 0, ""},
        ReadCase{"AbsentRequired", [](Result&) {}, "k", true, 1,
                 "I/O Error from X: k is NULL - Additional error info: key missing"},
        ReadCase{"NullOptional", [](Result& r) { r.setToMap("k", nullptr); }, "k", false, 0, ""},
        ReadCase{"NullRequired", [](Result& r) { r.setToMap("k", nullptr); }, "k", true, 1,
                 "I/O Error from X: k is NULL - Additional error info: NULL data pointer"},
        ReadCase{"Present", [](Result& r) { r.setToMap("k", &stored); }, "k", true, 0, ""}),
    NamedByTitle());
}

TEST(WrapperBase, MessageBuildersWordFailuresAndStops)
{
    ProbeStep step("X");
    EXPECT_EQ(step.createErrorNULL("img", ""), "I/O Error from X: img is NULL");
    EXPECT_EQ(step.createErrorNULL("img", "key missing"),
              "I/O Error from X: img is NULL - Additional error info: key missing");
    EXPECT_EQ(step.createError(""), "Error from X");
    EXPECT_EQ(step.createError("why"), "Error from X - Additional error info: why");
    EXPECT_EQ(step.createStopMsg(""), "Stopped from X");
    EXPECT_EQ(step.createStopMsg("end"), "Stopped from X - Additional stop info: end");
}

TEST(WrapperBase, IdAndPortNames)
{
    ProbeStep step("anonymousWrapperId");
    EXPECT_EQ(step.getID(), "anonymousWrapperId");
    EXPECT_EQ(step.createPortName("in"), "anonymousWrapperId_in");
    step.setID("Renamed");
    EXPECT_EQ(step.getID(), "Renamed");
    EXPECT_EQ(step.getData(), nullptr);
}

TEST(WrapperBase, ReadOfAnotherTypeIsNotDetected)
{
    Result result;
    double value = 1.5;
    result.setToMap("k", &value);
    ProbeStep step;
    step.setData(&result);
    // The read returns the stored address under whatever type is asked for, so a double comes back
    // as int* with the status still 0. The pointers are compared but not dereferenced.
    EXPECT_EQ(static_cast<void*>(step.getPortData<int>("k", true)), static_cast<void*>(&value));
    EXPECT_EQ(step.getPortData<cv::Point>("k", true), reinterpret_cast<cv::Point*>(&value));
    EXPECT_EQ(result.getStatusFlag(), 0);
}

TEST(WrapperBase, ExecRunsTheBodyOnlyWhileTheStatusIsClear)
{
    Result result;
    ProbeStep step;
    step.setData(&result);
    step.exec();
    EXPECT_EQ(step.runs, 1);
    // The Result stays attached, so the changed status alone makes the second exec skip the body
    // and leaves runs at 1.
    result.setStatusFlag(ResultStatusStopped, "");
    step.exec();
    EXPECT_EQ(step.runs, 1);
}

TEST(WrapperBase, StepWithoutResultDoesNothing)
{
    ProbeStep step;
    step.exec();
    EXPECT_EQ(step.runs, 0);
    // With no Result there is nowhere to record a failure, so even a required read just gives
    // nullptr.
    EXPECT_EQ(step.getPortData<int>("k", true), nullptr);
    EXPECT_EQ(step.getPortData<int>("", true), nullptr);
}

TEST(WrapperBase, FailedReadsLogOnceEach)
{
    RecordingLogSink log;
    Result result;
    ProbeStep step;
    step.setData(&result);
    step.getPortData<int>("a", true);
    step.getPortData<int>("b", true);
    EXPECT_EQ(log.atLevel(LogLevel::Failure).size(), 2);
    // The second read still reports although the first had already failed, and its message
    // replaces the one for "a".
    EXPECT_EQ(result.getStatusMsg(), "I/O Error from X: b is NULL - Additional error info: key missing");
}
