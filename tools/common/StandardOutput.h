#pragma once

#include <string>

// Writes text to standard output and flushes it there: the stream is
// buffered, so a full disk or a closed descriptor shows only when it is
// flushed, and a tool that never looked would exit 0 having written nothing.
// False when not all of it was written, after the line
// "<tool>: cannot write standard output: <reason>" on standard error.
bool writeStandardOutput(const std::string& text, const char* tool);
