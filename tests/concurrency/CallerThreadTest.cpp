// Recognize runs on the calling thread alone: OpenCV's worker pool, which
// its parallel loops would otherwise start inside the first call, never
// starts. Each test runs in a process of its own (the test discovery gives
// every test one), so this is the process's first Recognize call.
#include "SamplePairSet.h"

#include <gtest/gtest.h>

#include <QDir>

namespace
{
int threadsOfThisProcess()
{
    return static_cast<int>(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}
}

TEST(RecognizeOnCallersThread, StartsNoThread)
{
    const SamplePairSet samples;
    const int before = threadsOfThisProcess();
    ASSERT_GT(before, 0);
    for (const SamplePairSet::Pair& pair : samples.pairs()) {
        SamplePairSet::recognize(pair);
        EXPECT_EQ(threadsOfThisProcess(), before) << "after " << pair.title;
    }
}
