// carvanta-make-sample: writes a pair of layered 800 x 600 images with the
// text overlay, for trying carvanta-recognize without images from elsewhere.
#include "StagedFile.h"

#include "samples/LayeredImageMaker.h"
#include "samples/OverlayImageMaker.h"
#include "tools/common/StandardOutput.h"

#include <opencv2/imgcodecs.hpp>

#include <getopt.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
const int exitWriteFailed = 1;
const int exitUsage = 2;

// A usage error repeats the usage lines alone; --help adds the rest.
const std::string usageLines =
    "usage: carvanta-make-sample [--identifier DIGITS] [--weight DIGITS] [--label TEXT]\n"
    "                            [--skin-row ROW] [--fat-rows ROW,ROW,...|none] [--meat-row ROW|none]\n"
    "                            OUT1.png OUT2.png\n";
const std::string helpText = usageLines +
    "Writes a pair of layered 800 x 600 images for carvanta-recognize: the overlay shows the identifier,\n"
    "weight and label, and the rows of the whole image say where the skin ends, the fat lines begin and\n"
    "the meat peaks. Both images are written, or neither.\n"
    "  -h, --help  print this text and exit\n"
    "Exit status: 0 both images were written, 1 an output could not be written, 2 a usage error.\n";

const int fatLineRows = 3;

struct SampleOptions
{
    bool help = false;
    OverlayImageMaker overlay;
    LayeredImageMaker layers;
    std::string out1;
    std::string out2;
};

class UsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The rows a layer may take: inside the measured area, with room for a
// fat line's rows below a fat row.
int parseRow(const std::string& text, const char* option, int lastRow)
{
    const int firstRow = LayeredImageMaker::measuredArea.y;
    std::size_t used = 0;
    int row = -1;
    try {
        row = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size() || row < firstRow || row > lastRow) {
        throw UsageError(std::string("--") + option + ": a row from " + std::to_string(firstRow) + " to " +
                         std::to_string(lastRow) + " is expected, not '" + text + "'");
    }
    return row;
}

int lastAreaRow()
{
    return LayeredImageMaker::measuredArea.br().y - 1;
}

std::vector<int> parseFatRows(const std::string& text)
{
    std::vector<int> rows;
    if (text == "none") {
        return rows;
    }
    std::istringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        rows.push_back(parseRow(item, "fat-rows", lastAreaRow() - fatLineRows + 1));
    }
    if (rows.empty()) {
        throw UsageError("--fat-rows: a list of rows or 'none' is expected");
    }
    return rows;
}

void setMeatRow(LayeredImageMaker& layers, const std::string& text)
{
    if (text == "none") {
        layers.withoutMeat();
        return;
    }
    LayeredImageMaker::MeatRegion region = layers.getMeat();
    region.peakRow = parseRow(text, "meat-row", region.bottom);
    layers.meat(region);
}

SampleOptions parseOptions(int argc, char** argv)
{
    enum Option { Identifier = 1, Weight, Label, SkinRow, FatRows, MeatRow, Help = 'h' };
    const option options[] = {{"help", no_argument, nullptr, Help},
                              {"identifier", required_argument, nullptr, Identifier},
                              {"weight", required_argument, nullptr, Weight},
                              {"label", required_argument, nullptr, Label},
                              {"skin-row", required_argument, nullptr, SkinRow},
                              {"fat-rows", required_argument, nullptr, FatRows},
                              {"meat-row", required_argument, nullptr, MeatRow},
                              {nullptr, 0, nullptr, 0}};
    SampleOptions sample;
    opterr = 0;
    int choice;
    // The leading ':' tells a missing value (':') from an unknown option ('?').
    while ((choice = getopt_long(argc, argv, ":h", options, nullptr)) != -1) {
        switch (choice) {
        case Help:
            sample.help = true;
            return sample;
        case Identifier:
            sample.overlay.identifier(optarg);
            break;
        case Weight:
            sample.overlay.weight(optarg);
            break;
        case Label:
            sample.overlay.label(optarg);
            break;
        case SkinRow:
            sample.layers.skinRow(parseRow(optarg, "skin-row", lastAreaRow()));
            break;
        case FatRows:
            sample.layers.fatLines(parseFatRows(optarg), fatLineRows);
            break;
        case MeatRow:
            setMeatRow(sample.layers, optarg);
            break;
        case ':':
            throw UsageError(std::string(argv[optind - 1]) + " needs a value");
        default:
            throw UsageError(optind > 0 && optind <= argc ? std::string("unknown option ") + argv[optind - 1]
                                                          : "unknown option");
        }
    }
    if (argc - optind != 2) {
        throw UsageError("two output files are expected");
    }
    sample.out1 = argv[optind];
    sample.out2 = argv[optind + 1];
    return sample;
}

// The overlay maker refuses characters it cannot draw; that is the user's
// text, so it is reported as a usage error before anything is written.
LayeredImageMaker sampleImage(const SampleOptions& sample)
{
    try {
        sample.overlay.image();
    } catch (const std::invalid_argument& error) {
        throw UsageError(error.what());
    }
    LayeredImageMaker image = sample.layers;
    image.overlay(sample.overlay);
    return image;
}

// The file's bytes in the format its extension names, as cv::imwrite would
// choose it; OpenCV's exception text for an unknown one is no message for a
// user.
std::vector<unsigned char> encoded(const std::string& path, const cv::Mat& image)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string extension = hasExtension ? path.substr(dot) : std::string();
    std::vector<unsigned char> bytes;
    bool done = false;
    try {
        done = hasExtension && cv::imencode(extension, image, bytes);
    } catch (const cv::Exception&) {
        done = false;
    }
    if (!done) {
        throw std::runtime_error("cannot write " + path + ": " +
                                 (hasExtension ? "no image format has the extension " + extension
                                               : std::string("the name has no image extension")));
    }
    return bytes;
}

// Both files are written whole before either is put in place, and the first
// is withdrawn when the second cannot be: a pair is never left half made.
void writePair(const cv::Mat& image, const std::string& out1, const std::string& out2)
{
    StagedFile first(out1, encoded(out1, image));
    StagedFile second(out2, encoded(out2, image));
    first.putInPlace();
    try {
        second.putInPlace();
    } catch (const std::runtime_error&) {
        first.withdraw();
        throw;
    }
}
}

int main(int argc, char** argv)
{
    try {
        const SampleOptions sample = parseOptions(argc, argv);
        if (sample.help) {
            return writeStandardOutput(helpText, "carvanta-make-sample") ? EXIT_SUCCESS : exitWriteFailed;
        }
        // Both images show the same layers; the analysis looks for the meat in the second only.
        writePair(sampleImage(sample).image(), sample.out1, sample.out2);
    } catch (const UsageError& error) {
        std::cerr << "carvanta-make-sample: " << error.what() << "\n" << usageLines;
        return exitUsage;
    } catch (const std::exception& error) {
        std::cerr << "carvanta-make-sample: " << error.what() << "\n";
        return exitWriteFailed;
    }
    return EXIT_SUCCESS;
}
