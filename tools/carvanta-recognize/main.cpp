// carvanta-recognize: measures a pair of images through the library's
// public C interface and prints the record as JSON on standard output; why
// an input was not read goes to standard error, so standard output holds the
// record alone.
#include "InputCheck.h"
#include "RecordJson.h"
#include "Utf16Text.h"

#include "tools/common/StandardOutput.h"

#include "carvanta/Recognize.h"

#include <QString>

#include <getopt.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace
{
const int exitFilled = 0;
const int exitFailed = 1;
const int exitUsage = 2;
const int exitOutputFailed = 3;

// A usage error repeats the usage line alone; --help adds the rest.
const std::string usageLine = "usage: carvanta-recognize IMAGE1 IMAGE2\n";
const std::string helpText = usageLine +
    "Measures the pair and prints the record as JSON; why an image was not read goes to standard error.\n"
    "  -h, --help  print this text and exit\n"
    "Exit status: 0 the record was filled (flag 1), 1 the analysis failed (flag -1), 2 a usage error,\n"
    "3 standard output could not be written.\n";

// The library reads NUL-terminated 16-bit code units; char16_t has that size
// and representation.
const unsigned short* codeUnits(const std::u16string& text)
{
    static_assert(sizeof(char16_t) == sizeof(unsigned short), "16-bit code units");
    return reinterpret_cast<const unsigned short*>(text.c_str());
}

int print(const std::string& text, int status)
{
    return writeStandardOutput(text, "carvanta-recognize") ? status : exitOutputFailed;
}

int usageError(const std::string& what)
{
    std::cerr << "carvanta-recognize: " << what << "\n" << usageLine;
    return exitUsage;
}

// -1 when the arguments name the two images, which then start at optind;
// otherwise the exit status.
int parseArguments(int argc, char** argv)
{
    const option options[] = {{"help", no_argument, nullptr, 'h'}, {nullptr, 0, nullptr, 0}};
    opterr = 0;
    int choice;
    while ((choice = getopt_long(argc, argv, "h", options, nullptr)) != -1) {
        if (choice == 'h') {
            return print(helpText, EXIT_SUCCESS);
        }
        return usageError(std::string("unknown option ") + argv[optind - 1]);
    }
    return argc - optind == 2 ? -1 : usageError("two images are expected");
}

// The reasons, one line per input, of the inputs the library would not read.
std::string unreadInputs(char** names, const std::u16string (&paths)[2])
{
    std::string lines;
    for (int image = 0; image < 2; ++image) {
        const std::string reason = whyNotRead(QString::fromUtf16(paths[image].c_str()));
        if (!reason.empty()) {
            lines += std::string("carvanta-recognize: ") + names[image] + ": " + reason + "\n";
        }
    }
    return lines;
}
}

int main(int argc, char** argv)
{
    const int parsed = parseArguments(argc, argv);
    if (parsed != -1) {
        return parsed;
    }
    // The system gives the names as bytes; on this platform they are UTF-8.
    const std::u16string paths[2] = {utf16FromUtf8(argv[optind]), utf16FromUtf8(argv[optind + 1])};
    const std::string unread = unreadInputs(argv + optind, paths);
    RecognizeResult record;
    std::memset(&record, 0, sizeof record);
    Recognize(codeUnits(paths[0]), codeUnits(paths[1]), &record);
    if (record.flag != 1) {
        std::cerr << unread;
    }
    return print(recordJson(record), record.flag == 1 ? exitFilled : exitFailed);
}
