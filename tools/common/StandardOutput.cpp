/*
 * Writes and flushes text in one condition, so either failure leads to the same error line.
 */
#include "StandardOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

bool writeStandardOutput(const std::string& text, const char* tool)
{
    // Cleared so that an earlier call's error is not reported as the reason.
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) {
        return true;
    }
    const char* reason = errno != 0 ? std::strerror(errno) : "write failed";
    std::fprintf(stderr, "%s: cannot write standard output: %s\n", tool, reason);
    return false;
}
