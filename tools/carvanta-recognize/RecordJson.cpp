/*
 * Builds the JSON text by hand in a string stream, with fixed names and indentation. A flag other
 * than 1 ends the object early; otherwise both images are written in turn, each with its three
 * points.
 */
#include "RecordJson.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace
{
// The shortest text that reads back as the same double; JSON has no
// infinities or NaN.
std::string number(double value)
{
    if (!std::isfinite(value)) {
        return "null";
    }
    // The longest shortest-form double, such as -2.2250738585072014e-308, takes 24 characters, so
    // 32 suffice.
    char text[32];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating NUL, so the end pointer sets the length.
    return std::string(text, end.ptr);
}

// JSON allows no trailing comma, so the caller must say which point is last.
void writePoint(std::ostream& out, const char* name, const RecognizeResultPoint& point, bool last)
{
    out << "      \"" << name << "\": {\"x\": " << number(point.x) << ", \"y\": " << number(point.y)
        << ", \"confidence\": " << point.confidence << "}" << (last ? "\n" : ",\n");
}

void writeImage(std::ostream& out, const RecognizeResult& record, int image)
{
    out << "    {\n";
    out << "      \"status\": " << record.statusCode[image] << ",\n";
    out << "      \"identifier\": " << record.id[image] << ",\n";
    out << "      \"weight\": " << record.weight[image] << ",\n";
    writePoint(out, "skin", record.points[image][0], false);
    writePoint(out, "fat", record.points[image][1], false);
    writePoint(out, "meat", record.points[image][2], true);
    // Image 0 is followed by another array element and needs the comma; image 1 closes the list.
    out << (image == 0 ? "    },\n" : "    }\n");
}
}

std::string recordJson(const RecognizeResult& record)
{
    std::ostringstream out;
    if (record.flag != 1) {
        out << "{\"flag\": " << record.flag << "}\n";
        return out.str();
    }
    out << "{\n  \"flag\": " << record.flag << ",\n  \"images\": [\n";
    writeImage(out, record, 0);
    writeImage(out, record, 1);
    out << "  ]\n}\n";
    return out.str();
}
