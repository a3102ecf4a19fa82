/*
 * Checks the behaviour that steps built around a unit have in common: read the inputs, test the
 * status, call the unit, map its status and store its output. A scripted unit and a small probe
 * step show each outcome, with the unit's call count telling whether a run got that far. The probe
 * step owns its unit, so tests keep a plain pointer to it only while the step lives. A second
 * parameterized suite builds library steps with a null unit and expects each run to fail before a
 * key is read.
 */
#include "lumivex/Base/Unit.h"
#include "lumivex/Interfaces/iUnaryOperationG.h"
#include "samples/CounterSnapshot.h"
#include "stagewell/Base/Result.h"
#include "stagewell/Models/CaptureWrapper.h"
#include "stagewell/Models/ColorModelWrapper.h"
#include "stagewell/Models/EdgeWrapper.h"
#include "stagewell/Models/SubMatrixWrapper.h"
#include "stagewell/Models/UnitWrapper.h"
#include "support/NamedByTitle.h"
#include "support/RecordingLogSink.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{
// A unit whose status after each call is set by the test; it names itself as
// a unit class of the libraries would.
class ScriptedUnit : public Unit, public iUnaryOperationG<int, int>
{
    INSTANCE_COUNTED

public:
    // The 12 is the length of the class name, the form GCC and Clang give type names. Expected
    // messages contain this text unchanged.
    ScriptedUnit() : Unit("12ScriptedUnit") {}
    Unit* getUnit() override { return this; }
    int* calculate(int* input) override
    {
        ++calls;
        if (statusAfterCall != UnitStatusOk) {
            setStatusMessage(statusAfterCall, "scripted");
        }
        // The output is computed even when the scripted status is an error, and its address is
        // still returned. Keeping it out of the Result is therefore up to the step.
        output = *input * 2;
        // The returned pointer refers to a member, so it is valid as long as the unit is, and each
        // call overwrites the value.
        return nullResult ? nullptr : &output;
    }

    int calls = 0;
    int statusAfterCall = UnitStatusOk;
    bool nullResult = false;
    int output = 0;
};

// A step shaped like every unit step: a required input, an optional one, the
// status test, the call and the usual mapping.
class ProbeUnitStep : public UnitWrapper<ScriptedUnit>
{
    INSTANCE_COUNTED

public:
    ProbeUnitStep(ScriptedUnit* unit, QString inKey, QString optionalKey, QString outKey)
        : UnitWrapper<ScriptedUnit>(unit), inKey(inKey), optionalKey(optionalKey), outKey(outKey)
    {
        setID("ProbeUnitStep");
    }

    void unitBody() override
    {
        // Both inputs are read before the status is tested, so when both are missing the second
        // message replaces the first.
        int* input = getPortData<int>(inKey, true);
        int* optional = getOptionalPortData<int>(optionalKey);
        // Past this point the required input is not null. Without the test, a missing key would
        // lead to a null pointer being dereferenced below.
        if (!statusIsClear()) {
            return;
        }
        int sum = *input + (optional != nullptr ? *optional : 0);
        // The sum is a local, which is fine because the unit reads it during the call and keeps
        // only its own output. The helper looks at the unit's status afterwards and leaves the key
        // alone on an error.
        storeUnlessUnitFailed(unit, outKey, unit->calculate(&sum));
    }

private:
    QString inKey;
    QString optionalKey;
    QString outKey;
};

struct ShapeCase
{
    const char* title;
    // Fills the Result and scripts the unit before the run, so one case can combine missing inputs
    // with a chosen unit status.
    std::function<void(Result&, ScriptedUnit&)> prepare;
    const char* optionalKey;
    int expectedFlag;
    const char* expectedMessage;
    int expectedCalls;
    bool expectStored;

    friend void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.title; }
};

class CommonShape : public testing::TestWithParam<ShapeCase>
{
};

// The Result keeps the addresses of these two values, so they must outlive each run. Being
// globals, they can also be used by the case lambdas without a capture.
int three = 3;
int four = 4;

void withInput(Result& result, ScriptedUnit&)
{
    result.setToMap("in", &three);
}
}

TEST_P(CommonShape, ReadsTestsCallsMapsAndStores)
{
    Result result;
    ScriptedUnit* unit = new ScriptedUnit;
    ProbeUnitStep step(unit, "in", GetParam().optionalKey, "out");
    GetParam().prepare(result, *unit);
    step.setData(&result);
    step.exec();

    EXPECT_EQ(result.getStatusFlag(), GetParam().expectedFlag);
    EXPECT_EQ(result.getStatusMsg(), GetParam().expectedMessage);
    EXPECT_EQ(unit->calls, GetParam().expectedCalls);
    EXPECT_EQ(result.contains("out"), GetParam().expectStored);
    if (GetParam().expectStored) {
        // A null output counts as stored: the key exists and holds null. For that reason the
        // presence of the key is checked apart from its value.
        EXPECT_EQ(result.getFromMap("out"), unit->nullResult ? nullptr : &unit->output);
    }
}

// The call count separates the failures: 0 when an input is missing or null, 1 when the unit
// itself fails. An empty optional key is skipped, but one that is set and absent is an error. The
// end-of-input status counts as success, so the output is still stored and the flag stays 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommonShape,
    testing::Values(
        ShapeCase{"OptionalInputRead",
                  [](Result& r, ScriptedUnit& u) {
                      withInput(r, u);
                      r.setToMap("extra", &four);
                  },
                  "extra", 0, "", 1, true},
        ShapeCase{"OptionalKeyEmptyIsNotRead", withInput, "", 0, "", 1, true},
        ShapeCase{"OptionalKeySetButAbsent", withInput, "extra", 1,
                  "I/O Error from ProbeUnitStep: extra is NULL - Additional error info: key missing", 0, false},
        ShapeCase{"TwoMissingInputsNameTheSecond", [](Result&, ScriptedUnit&) {}, "extra", 1,
                  "I/O Error from ProbeUnitStep: extra is NULL - Additional error info: key missing", 0, false},
        ShapeCase{"NullInput", [](Result& r, ScriptedUnit&) { r.setToMap("in", nullptr); }, "", 1,
                  "I/O Error from ProbeUnitStep: in is NULL - Additional error info: NULL data pointer", 0, false},
        ShapeCase{"UnitFails",
                  [](Result& r, ScriptedUnit& u) {
                      withInput(r, u);
                      u.statusAfterCall = UnitStatusError;
                  },
                  "", 1, "Error from ProbeUnitStep - Additional error info: 12ScriptedUnit: scripted", 1, false},
        ShapeCase{"UnitEndOfInputCountsAsSuccess",
                  [](Result& r, ScriptedUnit& u) {
                      withInput(r, u);
                      u.statusAfterCall = UnitStatusEndOfInput;
                  },
                  "", 0, "", 1, true},
        ShapeCase{"NullResultIsStored",
                  [](Result& r, ScriptedUnit& u) {
                      withInput(r, u);
                      u.nullResult = true;
                  },
                  "", 0, "", 1, true}),
    NamedByTitle());

TEST(CommonShape, OptionalInputReachesTheUnit)
{
    Result result;
    result.setToMap("in", &three);
    result.setToMap("extra", &four);
    ScriptedUnit* unit = new ScriptedUnit;
    ProbeUnitStep step(unit, "in", "extra", "out");
    step.setData(&result);
    step.exec();
    EXPECT_EQ(unit->output, (3 + 4) * 2);
}

TEST(CommonShape, FailedUnitLeavesTheOldOutputAndStaysFailed)
{
    Result result;
    int input = 1;
    result.setToMap("in", &input);
    ScriptedUnit* unit = new ScriptedUnit;
    ProbeUnitStep step(unit, "in", "", "out");
    step.setData(&result);
    step.exec();
    ASSERT_EQ(result.getFromMap("out"), &unit->output);

    int old = 99;
    // The status is set from outside and calculate does not clear it, as statusAfterCall is still
    // Ok. The next run calls the unit again, finds the old error and fails with its message.
    unit->setStatusMessage(UnitStatusError, "earlier");
    Result second;
    second.setToMap("in", &input);
    // A value already under the output key makes an unwanted store visible; it must survive the
    // failed run.
    second.setToMap("out", &old);
    step.setData(&second);
    step.exec();
    EXPECT_EQ(unit->calls, 2);
    EXPECT_EQ(second.getStatusFlag(), 1);
    EXPECT_EQ(second.getStatusMsg(), "Error from ProbeUnitStep - Additional error info: 12ScriptedUnit: earlier");
    EXPECT_EQ(second.getFromMap("out"), &old);
}

TEST(CommonShape, BodyEnteredWithAStatusSetCallsNothing)
{
    for (int flag : {ResultStatusError, ResultStatusStopped}) {
        Result result;
        // The input is present, so the status set beforehand is the only thing that can keep the
        // unit from being called.
        result.setToMap("in", &three);
        result.setStatusFlag(flag, "before");
        ScriptedUnit* unit = new ScriptedUnit;
        ProbeUnitStep step(unit, "in", "", "out");
        step.setData(&result);
        // Entering the body directly bypasses exec, which leaves the test inside the body to
        // notice the status.
        step.wrapperBody();
        EXPECT_EQ(unit->calls, 0);
        EXPECT_FALSE(result.contains("out"));
        EXPECT_EQ(result.getStatusMsg(), "before");
    }
}

TEST(CommonShape, BodyWithoutResultCallsNothing)
{
    ScriptedUnit* unit = new ScriptedUnit;
    ProbeUnitStep step(unit, "in", "", "out");
    // No Result was attached, so the body must give up before it uses the input pointer.
    step.wrapperBody();
    EXPECT_EQ(unit->calls, 0);
}

TEST(CommonShape, StepDeletesItsUnit)
{
    CounterSnapshot counts;
    iWrapper* step = new ProbeUnitStep(new ScriptedUnit, "in", "", "out");
    EXPECT_EQ(counts.changes().value(ScriptedUnit::getClassName()), 1);
    EXPECT_EQ(counts.changes().value(ProbeUnitStep::getClassName()), 1);
    // Deleting through the interface must still run the full destructor, which frees the unit as
    // well.
    delete step;
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();

    // Destroying a step whose unit is null has to work too; reaching the end of the test is the
    // check.
    ProbeUnitStep withoutUnit(nullptr, "in", "", "out");
}

namespace
{
struct NullUnitCase
{
    const char* title;
    // Every key is set and absent from the Result: a read would report it.
    std::function<iWrapper*()> make;
    std::string message;

    friend void PrintTo(const NullUnitCase& c, std::ostream* os) { *os << c.title; }
};

class NullUnit : public testing::TestWithParam<NullUnitCase>
{
};

// The text is compared character for character, so it has to stay exactly as the library writes
// it.
const char* const nullUnitDetail =
    " - Additional error info: Null pointer argument. Arithemtic operation can not be null.";

// The ID is passed in because steps differ: some report the plain class name, while the color
// model step puts the name's length, 17, in front.
std::string nullUnitMessage(const char* id)
{
    return std::string("Error from ") + id + nullUnitDetail;
}
}

// Regression: these steps called their unit through NULL, the edge step
// already in its constructor.
TEST_P(NullUnit, FailsEveryRunBeforeAnyKeyIsRead)
{
    const RecordingLogSink quiet;
    const CounterSnapshot counts;
    {
        // One step serves both rounds, so the failure has to repeat on each run. The inner block
        // destroys the step before the instance counts are compared.
        const std::unique_ptr<iWrapper> step(GetParam().make());
        for (bool direct : {false, true}) {
            // Each round needs a new Result, since the error left by the first would by itself
            // stop the second.
            Result result;
            if (direct) {
                step->setData(&result);
                step->wrapperBody();
            } else {
                WrapperBase::runStep(step.get(), &result);
            }
            EXPECT_EQ(result.getStatusFlag(), ResultStatusError) << (direct ? "body entered directly" : "run");
            EXPECT_EQ(result.getStatusMsg().toStdString(), GetParam().message);
        }
        // Without a Result there is nothing to refuse on.
        step->setData(nullptr);
        step->wrapperBody();
    }
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}

// The edge step appears twice because its threshold can be a key or a fixed number such as 30, and
// the sub-matrix step three times for its default, corner and rectangle forms. Each constructor
// must accept a null unit, and the failure comes when the step runs. No key used here is
// published, so a read before the unit check would replace the expected message with one about a
// missing key.
INSTANTIATE_TEST_SUITE_P(
    Steps, NullUnit,
    testing::Values(
        NullUnitCase{"EdgeWithThresholdKey",
                     [] { return new EdgeWrapper(nullptr, true, "in", "second", "threshold", "out"); },
                     nullUnitMessage("EdgeWrapper")},
        NullUnitCase{"EdgeWithFixedThreshold", [] { return new EdgeWrapper(nullptr, true, "in", "second", 30, "out"); },
                     nullUnitMessage("EdgeWrapper")},
        NullUnitCase{"SubMatrixDefaultKeys", [] { return new SubMatrixWrapper(nullptr); },
                     nullUnitMessage("SubMatrixWrapper")},
        NullUnitCase{"SubMatrixCorners", [] { return new SubMatrixWrapper(nullptr, "in", "tl", "br", "out"); },
                     nullUnitMessage("SubMatrixWrapper")},
        NullUnitCase{"SubMatrixRectangle", [] { return new SubMatrixWrapper(nullptr, "in", "rect", "out"); },
                     nullUnitMessage("SubMatrixWrapper")},
        NullUnitCase{"Capture", [] { return new CaptureWrapper(nullptr, "frame", "info"); },
                     nullUnitMessage("CaptureWrapper")},
        NullUnitCase{"ColorModel", [] { return new ColorModelWrapper(nullptr, "in", "out"); },
                     nullUnitMessage("17ColorModelWrapper")}),
    [](const testing::TestParamInfo<NullUnitCase>& info) { return std::string(info.param.title); });
