/*
 * Draws overlay images with known text, lets the metadata and setup readers read them back, and
 * compares the numbers. The parameterized test runs both readers over one image per case and
 * requires status 0 from each, so odd input has to show in the values. Two further tests pin that
 * a reader hands out the same record on a repeated call, which means a caller who keeps the
 * pointer sees the later values. The last test compares instance counts taken before construction
 * and after deletion.
 */
#include "carvanta/CoreModels/CheckImage.h"
#include "carvanta/CoreModels/MetadataProcessor.h"
#include "carvanta/CoreModels/OCR.h"
#include "carvanta/CoreModels/SetupDataProcessor.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "samples/CounterSnapshot.h"
#include "samples/OverlayImageMaker.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// One overlay and the readings expected from it. The function changes a maker that already holds
// the defaults, so a case names only what differs.
struct Case
{
    const char* title;
    std::function<void(OverlayImageMaker&)> overlay;
    int id;
    int weight;
    double value1;
    double value2;
    double value3;
    double value4;

    // gtest finds this through argument-dependent lookup and prints the title of a failing case
    // instead of the raw bytes of the struct.
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.title; }
};

class OverlayValues : public testing::TestWithParam<Case>
{
};

TEST_P(OverlayValues, AreReadFromTheirCells)
{
    OverlayImageMaker maker;
    GetParam().overlay(maker);
    ImgOpenCV image(maker.image());

    MetadataProcessor metadataUnit;
    // The two numbers come from comma-separated text. One part leaves the weight at -1, two parts
    // fill both fields, three parts leave both at -1. A part that is not a whole number reads as
    // 0: "12.5" gives id 0 while the 60 after it still counts.
    const Metadata* metadata = metadataUnit.retrieve(&image);
    EXPECT_EQ(metadata->id, GetParam().id);
    EXPECT_EQ(metadata->weight, GetParam().weight);

    SetupDataProcessor setupUnit;
    const SetupData* setup = setupUnit.calculate(&image);
    // The first setting reads as if only three characters counted: "123.4" gives 123 and "1.25"
    // gives 1.2. Blank or malformed text such as "1.2.3" gives 0.
    EXPECT_DOUBLE_EQ(setup->value1, GetParam().value1);
    EXPECT_DOUBLE_EQ(setup->value2, GetParam().value2);
    EXPECT_DOUBLE_EQ(setup->value3, GetParam().value3);
    EXPECT_DOUBLE_EQ(setup->value4, GetParam().value4);

    EXPECT_EQ(metadataUnit.getStatus(), 0);
    EXPECT_EQ(setupUnit.getUnit()->getStatus(), 0);
}

// The made overlay reads identifier 1234, weight 56 and settings 123, 8.3,
// 25 and 100 unless a case changes them.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, OverlayValues,
    testing::Values(
        Case{"identifier and weight", [](OverlayImageMaker&) {}, 1234, 56, 123.0, 8.3, 25.0, 100.0},
        Case{"identifier alone", [](OverlayImageMaker& m) { m.weight(""); }, 1234, -1, 123.0, 8.3, 25.0, 100.0},
        Case{"three parts", [](OverlayImageMaker& m) { m.weight("56,7"); }, -1, -1, 123.0, 8.3, 25.0, 100.0},
        Case{"empty metadata", [](OverlayImageMaker& m) { m.identifier("").weight(""); }, 0, -1, 123.0, 8.3, 25.0,
             100.0},
        Case{"leading comma", [](OverlayImageMaker& m) { m.identifier(""); }, 0, 56, 123.0, 8.3, 25.0, 100.0},
        Case{"dotted identifier", [](OverlayImageMaker& m) { m.identifier("12.5").weight("60"); }, 0, 60, 123.0,
             8.3, 25.0, 100.0},
        Case{"empty weight after comma", [](OverlayImageMaker& m) { m.identifier("77,").weight(""); }, 77, 0, 123.0, 8.3,
             25.0, 100.0},
        Case{"first setting cut to 123", [](OverlayImageMaker& m) { m.setting(1, "123.4"); }, 1234, 56, 123.0, 8.3,
             25.0, 100.0},
        Case{"first setting cut to 1.2", [](OverlayImageMaker& m) { m.setting(1, "1.25"); }, 1234, 56, 1.2, 8.3,
             25.0, 100.0},
        Case{"decimal settings", [](OverlayImageMaker& m) { m.setting(3, "0.75").setting(4, "110"); }, 1234, 56,
             123.0, 8.3, 0.75, 110.0},
        Case{"second setting is the label", [](OverlayImageMaker& m) { m.label("9.1"); }, 1234, 56, 123.0, 9.1,
             25.0, 100.0},
        Case{"blank settings", [](OverlayImageMaker& m) { m.setting(1, "").label("").setting(3, "").setting(4, ""); },
             1234, 56, 0.0, 0.0, 0.0, 0.0},
        Case{"not a number", [](OverlayImageMaker& m) { m.setting(3, "1.2.3").setting(4, ",5"); }, 1234, 56, 123.0,
             8.3, 0.0, 0.0}),
    [](const testing::TestParamInfo<Case>& info) { return std::to_string(info.index); });
}

TEST(MetadataProcessor, EveryCallOverwritesTheSameRecord)
{
    MetadataProcessor unit;
    ImgOpenCV first(OverlayImageMaker().image());
    ImgOpenCV second(OverlayImageMaker().identifier("42").weight("").image());
    Metadata* record = unit.retrieve(&first);
    EXPECT_EQ(record->weight, 56);
    // The first weight had to be checked before this call, since the same record is written again.
    // The -1 below shows that a missing weight replaces the earlier 56.
    EXPECT_EQ(unit.retrieve(&second), record);
    EXPECT_EQ(record->id, 42);
    EXPECT_EQ(record->weight, -1);
}

TEST(SetupDataProcessor, EveryCallOverwritesTheSameRecordThroughItsInterface)
{
    SetupDataProcessor unit;
    iUnaryOperationG<ImgOpenCV, SetupData>* operation = &unit;
    // The interface leads back to the unit's status through getUnit(); both sides are compared as
    // Unit pointers, because base subobjects may have different addresses.
    EXPECT_EQ(operation->getUnit(), static_cast<Unit*>(&unit));
    ImgOpenCV first(OverlayImageMaker().image());
    ImgOpenCV second(OverlayImageMaker().setting(4, "110").image());
    SetupData* record = operation->calculate(&first);
    EXPECT_DOUBLE_EQ(record->value4, 100.0);
    EXPECT_EQ(operation->calculate(&second), record);
    EXPECT_DOUBLE_EQ(record->value4, 110.0);
}

TEST(OverlayUnits, AreCountedUnderTheirClassNamesAndCarryTheDefaultUnitName)
{
    // Must come before the first new, since changes are measured from this moment.
    CounterSnapshot counts;
    CheckImage* check = new CheckImage;
    MetadataProcessor* metadata = new MetadataProcessor;
    SetupDataProcessor* setup = new SetupDataProcessor;
    OCR* reader = new OCR;
    SetupData* values = new SetupData;
    const QMap<QString, int> made = counts.changes();
    for (const char* name : {"CheckImage", "MetadataProcessor", "SetupDataProcessor", "OCR", "SetupData"}) {
        EXPECT_EQ(made.value(name), 1) << name;
    }
    for (Unit* unit : {static_cast<Unit*>(check), static_cast<Unit*>(metadata), setup->getUnit()}) {
        unit->setStatusMessage(1, "x");
        EXPECT_EQ(unit->getStatusMessage(), "UNDEFINED location(use macro UNIT_CONSTRUCT_STRING): x");
    }
    delete check;
    delete metadata;
    // Deletes through the interface, so the count can only return to its start if the derived
    // destructor runs too.
    delete static_cast<iUnaryOperationG<ImgOpenCV, SetupData>*>(setup);
    delete reader;
    delete values;
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}
