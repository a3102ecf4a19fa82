/*
 * Runs a scripted unit inside an ApplicationWrapper step and checks how the unit's status and
 * result pointer become the run's flag, message and stored output. Each case sets the probe first
 * and then runs the step once through WrapperBase::runStep. The step reads "In", calls the unit,
 * lets the chosen mapping decide whether the call failed, and stores under "Out" only if it did
 * not. A separate test uses instance counts to show that deleting the step deletes its unit too.
 */
#include "carvanta/Wrappers/ApplicationWrapper.h"
#include "lumivex/Base/Unit.h"
#include "samples/CounterSnapshot.h"
#include "stagewell/Base/Result.h"
#include "support/NamedByTitle.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A unit whose result and status after each call are set by the test.
class ProbeUnit : public Unit
{
    INSTANCE_COUNTED

public:
    ProbeUnit() : Unit("9ProbeUnit") {}

    // Status and pointer are set independently, so a case can pair a valid pointer with status 1
    // or a null pointer with status 0.
    int* compute()
    {
        ++calls;
        if (statusAfterCall != UnitStatusOk) {
            setStatusMessage(statusAfterCall, "scripted");
        }
        return nullResult ? nullptr : &value;
    }

    int calls = 0;
    int statusAfterCall = UnitStatusOk;
    bool nullResult = false;
    int value = 5;
};

// Status judges by the unit's status alone, so null with status 0 is still stored. Result judges
// by the pointer alone, so a valid pointer with status 1 is stored. ResultAndStatus fails on
// either one.
enum class Mapping
{
    Status,
    Result,
    ResultAndStatus
};

// An application step over the probe, mapping its failures the chosen way.
class ProbeStep : public ApplicationWrapper<ProbeUnit>
{
    INSTANCE_COUNTED

public:
    ProbeStep(Mapping mapping) : ApplicationWrapper<ProbeUnit>(new ProbeUnit), mapping(mapping)
    {
        setID("ProbeStep");
    }

    ProbeUnit* probe() { return unit; }

    void unitBody() override
    {
        getPortData<int>("In", true);
        // A failed read of "In" ends the body here, before the unit is called.
        if (!statusIsClear()) {
            return;
        }
        int* result = unit->compute();
        if (!failed(result)) {
            storeToResult("Out", result);
        }
    }

private:
    bool failed(int* result)
    {
        switch (mapping) {
        case Mapping::Status: return mapStatusFailure();
        case Mapping::Result: return mapResultFailure(result);
        default: return mapResultOrStatusFailure(result);
        }
    }

    Mapping mapping;
};

struct MappingCase
{
    const char* title;
    Mapping mapping;
    int unitStatus;
    bool nullResult;
    // In a failing case this equals unitStatus, even when that is 0: null with status 0 stores
    // nothing and sets an error message, yet the flag stays 0.
    int expectedFlag;
    bool expectStored;

    friend void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.title; }
};

class ApplicationMapping : public testing::TestWithParam<MappingCase>
{
};

int input = 1;
}

TEST_P(ApplicationMapping, UnitStatusGoesIntoTheFlagUnchanged)
{
    const MappingCase& c = GetParam();
    ProbeStep step(c.mapping);
    step.probe()->statusAfterCall = c.unitStatus;
    step.probe()->nullResult = c.nullResult;
    Result result;
    result.setToMap("In", &input);
    WrapperBase::runStep(&step, &result);

    EXPECT_EQ(step.probe()->calls, 1);
    EXPECT_EQ(result.getStatusFlag(), c.expectedFlag);
    EXPECT_EQ(result.contains("Out"), c.expectStored);
    if (c.expectStored) {
        EXPECT_EQ(result.getFromMap("Out"), c.nullResult ? nullptr : &step.probe()->value);
        EXPECT_EQ(result.getStatusMsg(), "");
    } else {
        // With status 0 the probe has set no message, so the text ends after the step's ID.
        EXPECT_EQ(result.getStatusMsg(), c.unitStatus == UnitStatusOk
                                             ? QString("Error from ProbeStep")
                                             : QString("Error from ProbeStep - Additional error info: "
                                                       "9ProbeUnit: scripted"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ApplicationMapping,
    testing::Values(MappingCase{"StatusOkStores", Mapping::Status, 0, false, 0, true},
                    MappingCase{"StatusOkStoresNull", Mapping::Status, 0, true, 0, true},
                    MappingCase{"StatusOne", Mapping::Status, 1, false, 1, false},
                    MappingCase{"StatusTwoPassedOn", Mapping::Status, 2, false, 2, false},
                    MappingCase{"ResultGivenDespiteStatus", Mapping::Result, 1, false, 0, true},
                    MappingCase{"ResultNullWithStatusOne", Mapping::Result, 1, true, 1, false},
                    MappingCase{"ResultNullWithStatusZero", Mapping::Result, 0, true, 0, false},
                    MappingCase{"BothStores", Mapping::ResultAndStatus, 0, false, 0, true},
                    MappingCase{"BothStatusTwo", Mapping::ResultAndStatus, 2, false, 2, false},
                    MappingCase{"BothNullWithStatusZero", Mapping::ResultAndStatus, 0, true, 0, false}),
    NamedByTitle());

TEST(ApplicationWrapper, DeletesItsUnit)
{
    // Taken before the step exists, so the changes cover just the step and its unit.
    CounterSnapshot counts;
    iWrapper* step = new ProbeStep(Mapping::Status);
    EXPECT_EQ(step->getID(), "ProbeStep");
    EXPECT_EQ(counts.changes().value(ProbeUnit::getClassName()), 1);
    delete step;
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}
