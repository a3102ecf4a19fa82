/*
 * Runs one table of replacements through StrReplace and through two functions with C linkage, and
 * expects the same text from all three. The table covers null for each of the three arguments as
 * well as ordinary and UTF-8 texts. A second test checks how long the returned pointer stays
 * readable while other threads call StrReplace.
 */
#include "carvanta/Recognize.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

extern "C" {
// With C linkage the linker matches names only, so these declarations must be kept in step with
// the definitions by hand.
const char* strReplaceFromC99(const char* text, const char* before, const char* after);
const char* strReplaceFromC11(const char* text, const char* before, const char* after);
}

namespace
{
struct ReplaceCase
{
    const char* title;
    const char* text;
    const char* before;
    const char* after;
    const char* expected;

    friend void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.title; }
};

class StrReplaceCases : public testing::TestWithParam<ReplaceCase>
{
};
}

// Some literals are split after a hex escape, because a following "e" or "1" would be read as
// another hex digit. In "aaa" the first match takes two characters and the search goes on behind
// it, which leaves "ba".
INSTANTIATE_TEST_SUITE_P(
    Texts, StrReplaceCases,
    testing::Values(ReplaceCase{"every occurrence", "a-b-c", "-", "+", "a+b+c"},
                    ReplaceCase{"before absent", "a-b-c", "*", "+", "a-b-c"},
                    ReplaceCase{"case-sensitive", "Aa-aA", "a", "x", "Ax-xA"},
                    ReplaceCase{"left to right without overlap", "aaa", "aa", "b", "ba"},
                    ReplaceCase{"longer replacement", "1,2", ",", ", ", "1, 2"},
                    ReplaceCase{"removal", "a-b-c", "-", "", "abc"},
                    ReplaceCase{"UTF-8 text", "Gr\xC3\xBC\xC3\x9F" "e", "\xC3\xBC", "ue", "Grue\xC3\x9F" "e"},
                    ReplaceCase{"UTF-8 replacement", "x=1", "=", "\xE2\x89\xA0", "x\xE2\x89\xA0" "1"},
                    ReplaceCase{"NULL text", nullptr, "-", "+", ""},
                    ReplaceCase{"NULL after", "a-b", "-", nullptr, "ab"},
                    // An empty before marks every place between characters.
                    ReplaceCase{"NULL before", "abc", nullptr, "x", "xaxbxcx"}));

TEST_P(StrReplaceCases, ReplacesAsTheTextsSay)
{
    const ReplaceCase& c = GetParam();
    // Each text is compared before the next call, which may replace it.
    EXPECT_STREQ(StrReplace(c.text, c.before, c.after), c.expected);
    EXPECT_STREQ(strReplaceFromC99(c.text, c.before, c.after), c.expected);
    EXPECT_STREQ(strReplaceFromC11(c.text, c.before, c.after), c.expected);
}

// The host reads the returned text after the call: it stays until the next
// call on the same thread, whatever other threads call meanwhile.
TEST(StrReplace, KeepsTheTextUntilTheNextCallOnTheSameThread)
{
    const char* mine = StrReplace("main-thread-text", "-", " ");
    const std::string copy = mine;
    // Mismatches from up to 800 calls are counted across the threads and reported once, after the
    // join.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &wrong] {
            const std::string text = "thread-" + std::to_string(t);
            const std::string expected = "thread+" + std::to_string(t);
            for (int i = 0; i < 200; ++i) {
                const char* replaced = StrReplace(text.c_str(), "-", "+");
                if (expected != replaced) {
                    ++wrong;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong, 0);
    // Reads the old pointer itself, not the copy, after the other threads have finished.
    EXPECT_EQ(std::string(mine), copy);
    EXPECT_EQ(copy, "main thread text");

    // This call ends the life of the first text, so mine is not read any more.
    const char* next = StrReplace("x", "x", "y");
    EXPECT_STREQ(next, "y");
}
