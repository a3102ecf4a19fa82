#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace
{
// Every object of `observe` is gone when this returns, so the child's leak
// check at its exit sees none of them.
bool sawWhatWasExpected(const std::function<ChildProcess::Seen()>& observe)
{
    const ChildProcess::Seen seen = observe();
    if (seen.got == seen.expected) {
        return true;
    }
    std::fprintf(stderr, "saw:      %s\nexpected: %s\n", qPrintable(seen.got), qPrintable(seen.expected));
    return false;
}
}

void ChildProcess::expectToSee(const std::function<Seen()>& observe)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(sawWhatWasExpected(observe) ? 0 : 1), testing::ExitedWithCode(0), "");
}

void ChildProcess::expectToSeeWithoutDisplay(const std::function<Seen()>& observe)
{
    expectToSee([&observe] {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"}) {
            ::unsetenv(name);
        }
        return observe();
    });
}
