#pragma once

// Where a log line says it was written: the relative source path that
// SourceLog makes absolute, the function name and the line number. Each
// library keeps the sites of its log lines as named constants in one header
// (LumivexLogSites.h, StagewellLogSites.h, CarvantaLogSites.h): these are
// fixed texts that hosts match on, not positions in our sources, so they stay
// as they are when the code around them moves.
struct LogSite
{
    const char* sourcePath;
    const char* function;
    int line;
};
