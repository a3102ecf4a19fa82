#pragma once

#include <string>

// A rule a fuzz target checks: a broken one is printed and aborts, so that
// libFuzzer keeps the input that broke it.
namespace FuzzRule
{
[[noreturn]] void broken(const std::string& target, const std::string& rule);

inline void check(bool holds, const char* target, const std::string& rule)
{
    if (!holds) {
        broken(target, rule);
    }
}
}
