/*
 * Checks how a Unit keeps a numeric status and a message built from its name, a colon and the
 * given text. Each test makes its own units, sets a status and reads the result back, directly or
 * through iUnit. The small classes below exist for the name alone: they pass UNIT_CONSTRUCT_STRING
 * to the base constructor, and the name it yields shows up in front of the message.
 */
#include "lumivex/Base/Unit.h"
#include "lumivex/Operations/AbsSubtract.h"

#include <gtest/gtest.h>

namespace
{
class NamedUnit : public Unit
{
    INSTANCE_COUNTED

public:
    NamedUnit() : Unit(UNIT_CONSTRUCT_STRING) {}
};

// Reuses its base's constructor, so it keeps the base's name.
class DerivedNamedUnit : public NamedUnit
{
    INSTANCE_COUNTED
};
}

namespace Morvane
{
namespace CV
{
class FloodFillProbe : public Unit
{
    INSTANCE_COUNTED

public:
    FloodFillProbe() : Unit(UNIT_CONSTRUCT_STRING) {}
};
}
}

TEST(Unit, StartsWithoutStatusAndMessage)
{
    Unit unit("9Threshold");
    EXPECT_EQ(unit.getStatus(), UnitStatusOk);
    EXPECT_TRUE(unit.getStatusMessage().isEmpty());
}

TEST(Unit, MessageIsNameColonTextAndLastCallWins)
{
    Unit unit("9Threshold");
    unit.setStatusMessage(UnitStatusError, "bad input");
    EXPECT_EQ(unit.getStatus(), 1);
    EXPECT_EQ(unit.getStatusMessage(), "9Threshold: bad input");

    unit.setStatusMessage(UnitStatusEndOfInput, "All files has been loaded");
    EXPECT_EQ(unit.getStatus(), 2);
    EXPECT_EQ(unit.getStatusMessage(), "9Threshold: All files has been loaded");

    // An empty text still counts as a message: the name, colon and space remain.
    unit.setStatusMessage(UnitStatusError, "");
    EXPECT_EQ(unit.getStatusMessage(), "9Threshold: ");
}

TEST(Unit, ResetClearsStatusAndMessage)
{
    Unit unit("9Threshold");
    unit.setStatusMessage(UnitStatusError, "bad input");
    unit.reset();
    EXPECT_EQ(unit.getStatus(), UnitStatusOk);
    EXPECT_TRUE(unit.getStatusMessage().isEmpty());
}

TEST(Unit, UnnamedUnitPrefixesItsMessagesWithTheDefaultName)
{
    Unit unit;
    unit.setStatusMessage(UnitStatusError, "x");
    EXPECT_EQ(unit.getStatusMessage(), "UNDEFINED location(use macro UNIT_CONSTRUCT_STRING): x");
}

TEST(Unit, ConstructStringGivesTheEncodedTypeNameOfTheConstructingClass)
{
    AbsSubtract plain;
    Morvane::CV::FloodFillProbe nested;
    plain.setStatusMessage(UnitStatusError, "t");
    nested.setStatusMessage(UnitStatusError, "t");
    // The encoding puts each name's length before it: AbsSubtract has 11 letters. A nested name
    // stands between N and E, here holding 7Morvane, 2CV and 14FloodFillProbe.
    EXPECT_EQ(plain.getStatusMessage(), "11AbsSubtract: t");
    EXPECT_EQ(nested.getStatusMessage(), "N7Morvane2CV14FloodFillProbeE: t");

    DerivedNamedUnit derived;
    derived.setStatusMessage(UnitStatusError, "t");
    NamedUnit base;
    base.setStatusMessage(UnitStatusError, "t");
    // NamedUnit's constructor runs for both objects, so both messages start with NamedUnit's name.
    EXPECT_EQ(derived.getStatusMessage(), base.getStatusMessage());
}

TEST(Unit, StatusIsReachableThroughTheUnitInterface)
{
    Unit unit("4Name");
    iUnit* face = &unit;
    face->setStatusMessage(UnitStatusError, "seen");
    EXPECT_EQ(face->getStatus(), 1);
    EXPECT_EQ(face->getStatusMessage(), "4Name: seen");
}
