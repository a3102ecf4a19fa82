/*
 * Checks the counts that InstanceCounter keeps by name through its static functions. Every test
 * uses names of its own and brings them back to 0, because the counts are shared by the whole
 * process.
 */
#include "platform/Tallykit/InstanceCounter.h"

#include <gtest/gtest.h>

TEST(InstanceCounter, CountsLiveObjectsPerNameAndListsOnlyNonZeroCounts)
{
    const QString a = "CounterTestA";
    const QString b = "CounterTestB";
    EXPECT_EQ(InstanceCounter::count(a), 0);

    InstanceCounter::create(a);
    InstanceCounter::create(a);
    InstanceCounter::create(b);
    EXPECT_EQ(InstanceCounter::count(a), 2);
    EXPECT_EQ(InstanceCounter::liveCounts().value(b), 1);

    InstanceCounter::destroy(b);
    InstanceCounter::destroy(a);
    EXPECT_EQ(InstanceCounter::count(a), 1);
    // A name back at 0 is absent from the list, not listed with 0.
    EXPECT_FALSE(InstanceCounter::liveCounts().contains(b));

    InstanceCounter::destroy(a);
    EXPECT_FALSE(InstanceCounter::liveCounts().contains(a));
}

TEST(InstanceCounter, AnUnmatchedDestroyShowsAsANegativeCount)
{
    const QString name = "CounterTestUnmatched";
    // Nothing is clamped at 0, so the later create gives 0, not 1.
    InstanceCounter::destroy(name);
    EXPECT_EQ(InstanceCounter::count(name), -1);
    EXPECT_EQ(InstanceCounter::liveCounts().value(name), -1);
    InstanceCounter::create(name);
    EXPECT_EQ(InstanceCounter::count(name), 0);
}
