// Recognize from 8 host threads at once keeps nothing of one call in
// another: every record matches the one-thread record of its pair byte for
// byte, and every InstanceCounter count is back afterwards. Under the
// thread sanitizer configuration these calls are also checked for races.
#include "SamplePairSet.h"

#include "samples/CounterSnapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
const int hostThreads = 8;

// Runs work(thread) on every host thread, all let go at the same moment.
void onHostThreads(const std::function<void(int)>& work)
{
    std::atomic<int> waiting{hostThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < hostThreads; ++t) {
        threads.emplace_back([&, t] {
            --waiting;
            while (waiting.load() > 0) {
                std::this_thread::yield();
            }
            work(t);
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
}

// The pairs whose record differed from the one-thread record, once per call.
class Mismatches
{
public:
    void check(const SamplePairSet::Pair& pair, const RecognizeResult& record)
    {
        if (!SamplePairSet::sameRecord(record, pair.reference)) {
            const std::lock_guard<std::mutex> lock(mutex);
            titles.push_back(pair.title);
        }
    }

    std::string describe() const
    {
        std::string text;
        for (const std::string& title : titles) {
            text += title + "; ";
        }
        return text;
    }

    bool none() const { return titles.empty(); }

private:
    std::mutex mutex;
    std::vector<std::string> titles;
};

class RecognizeOnHostThreads : public testing::Test
{
protected:
    static void SetUpTestSuite() { samples().recordReferences(); }

    static SamplePairSet& samples()
    {
        static SamplePairSet set;
        return set;
    }
};
}

TEST_F(RecognizeOnHostThreads, AllOnOnePairAtOnceGiveItsRecord)
{
    const CounterSnapshot counts;
    for (const SamplePairSet::Pair& pair : samples().pairs()) {
        Mismatches mismatches;
        onHostThreads([&](int) { mismatches.check(pair, SamplePairSet::recognize(pair)); });
        EXPECT_TRUE(mismatches.none()) << "records differ: " << mismatches.describe();
    }
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}

TEST_F(RecognizeOnHostThreads, RoundRobinOverThePairsGivesEachItsRecord)
{
    const std::vector<SamplePairSet::Pair>& pairs = samples().pairs();
    const CounterSnapshot counts;
    Mismatches mismatches;
    onHostThreads([&](int thread) {
        for (size_t call = 0; call < pairs.size(); ++call) {
            const SamplePairSet::Pair& pair = pairs[(static_cast<size_t>(thread) + call) % pairs.size()];
            mismatches.check(pair, SamplePairSet::recognize(pair));
        }
    });
    EXPECT_TRUE(mismatches.none()) << "records differ: " << mismatches.describe();
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}

// The sample pairs give the outcomes they are meant to, so that the checks
// above compare records of every kind.
TEST_F(RecognizeOnHostThreads, SamplePairsCoverEveryOutcome)
{
    std::vector<int> flags;
    std::vector<int> codes;
    for (const SamplePairSet::Pair& pair : samples().pairs()) {
        flags.push_back(pair.reference.flag);
        if (pair.reference.flag == 1) {
            codes.push_back(pair.reference.statusCode[0]);
            codes.push_back(pair.reference.statusCode[1]);
        }
    }
    const auto has = [](const std::vector<int>& values, int value) {
        return std::find(values.begin(), values.end(), value) != values.end();
    };
    EXPECT_TRUE(has(flags, 1) && has(flags, -1));
    for (int code : {1, -1, -2, 11}) {
        EXPECT_TRUE(has(codes, code)) << "no pair gives status " << code;
    }
}
