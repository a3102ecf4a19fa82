#pragma once

#include <QString>

#include <string>

// Why the library would not read an input file, asked of the file before the
// call: the record says only that the analysis failed, and the library's log
// names no cause a user can act on. The image's header is read by the
// library's own header reader, so the formats are the library's.
//
// "not found", "permission denied", "not a regular file", "not an image it
// reads" or "beyond the decode limit: ..."; empty when none of these holds
// (the file may still fail to decode past its header).
std::string whyNotRead(const QString& path);
