#include "lumivex/Base/Unit.h"
#include "lumivex/Interfaces/iUnaryOperationG.h"
#include "samples/CounterSnapshot.h"
#include "stagewell/Base/Result.h"
#include "stagewell/Models/UnitWrapper.h"
#include "support/NamedByTitle.h"
#include "support/RecordingLogSink.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// A unit whose status after each call is set by the test; it names itself as
// a unit class of the libraries would.
class ScriptedUnit : public Unit, public iUnaryOperationG<int, int>
{
    INSTANCE_COUNTED

public:
    ScriptedUnit() : Unit("12ScriptedUnit") {}
    Unit* getUnit() override { return this; }
    int* calculate(int* input) override
    {
        ++calls;
        if (statusAfterCall != UnitStatusOk) {
            setStatusMessage(statusAfterCall, "scripted");
        }
        output = *input * 2;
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

    void wrapperBody() override
    {
        int* input = getPortData<int>(inKey, true);
        int* optional = getOptionalPortData<int>(optionalKey);
        if (!statusIsClear()) {
            return;
        }
        int sum = *input + (optional != nullptr ? *optional : 0);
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
        EXPECT_EQ(result.getFromMap("out"), unit->nullResult ? nullptr : &unit->output);
    }
}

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
    unit->setStatusMessage(UnitStatusError, "earlier");
    Result second;
    second.setToMap("in", &input);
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
        result.setToMap("in", &three);
        result.setStatusFlag(flag, "before");
        ScriptedUnit* unit = new ScriptedUnit;
        ProbeUnitStep step(unit, "in", "", "out");
        step.setData(&result);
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
    step.wrapperBody();
    EXPECT_EQ(unit->calls, 0);
}

TEST(CommonShape, StepDeletesItsUnit)
{
    CounterSnapshot counts;
    iWrapper* step = new ProbeUnitStep(new ScriptedUnit, "in", "", "out");
    EXPECT_EQ(counts.changes().value(ScriptedUnit::getClassName()), 1);
    EXPECT_EQ(counts.changes().value(ProbeUnitStep::getClassName()), 1);
    delete step;
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();

    ProbeUnitStep withoutUnit(nullptr, "in", "", "out");
}
