#pragma once

#include "carvanta/Recognize.h"
#include "samples/CounterSnapshot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

// Recognize called as a host calls it, for the tests of carvanta: a header
// alone, so that the other test programs need not link the application.
namespace CountedRecognize
{
using Call = std::function<void(const unsigned short*, const unsigned short*, RecognizeResult*)>;

// A record whose every byte is `hostByte`, as the host left it.
inline RecognizeResult hostRecord(unsigned char hostByte)
{
    RecognizeResult record;
    std::memset(&record, hostByte, sizeof record);
    return record;
}

// One call into `record`, which may be NULL; it must leave every counted
// class's count as it found it.
inline void countedCall(const unsigned short* path1, const unsigned short* path2, RecognizeResult* record,
                        const Call& recognize = Recognize)
{
    const CounterSnapshot snapshot;
    recognize(path1, path2, record);
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}

// One counted call on a host record.
inline RecognizeResult call(const unsigned short* path1, const unsigned short* path2, unsigned char hostByte,
                            const Call& recognize = Recognize)
{
    RecognizeResult record = hostRecord(hostByte);
    countedCall(path1, path2, &record, recognize);
    return record;
}
}
