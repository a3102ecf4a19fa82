/*
 * Writes target and rule to stderr, then aborts, keeping the [[noreturn]] promise.
 */
#include "FuzzRule.h"

#include <cstdio>
#include <cstdlib>

void FuzzRule::broken(const std::string& target, const std::string& rule)
{
    std::fprintf(stderr, "%s: %s\n", target.c_str(), rule.c_str());
    std::abort();
}
