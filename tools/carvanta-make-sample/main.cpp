// carvanta-make-sample: writes a pair of layered 800 x 600 images with the
// text overlay, for trying carvanta-recognize without images from elsewhere.
#include "samples/LayeredImageMaker.h"
#include "samples/OverlayImageMaker.h"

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

const char* const usageLine =
    "usage: carvanta-make-sample [--identifier DIGITS] [--weight DIGITS] [--label TEXT]\n"
    "                            [--skin-row ROW] [--fat-rows ROW,ROW,...|none] [--meat-row ROW|none]\n"
    "                            OUT1.png OUT2.png\n";

const int fatLineRows = 3;

struct SampleOptions
{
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
    enum Option { Identifier = 1, Weight, Label, SkinRow, FatRows, MeatRow };
    const option options[] = {{"identifier", required_argument, nullptr, Identifier},
                              {"weight", required_argument, nullptr, Weight},
                              {"label", required_argument, nullptr, Label},
                              {"skin-row", required_argument, nullptr, SkinRow},
                              {"fat-rows", required_argument, nullptr, FatRows},
                              {"meat-row", required_argument, nullptr, MeatRow},
                              {nullptr, 0, nullptr, 0}};
    SampleOptions sample;
    opterr = 0;
    int choice;
    while ((choice = getopt_long(argc, argv, "", options, nullptr)) != -1) {
        switch (choice) {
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
}

int main(int argc, char** argv)
{
    try {
        const SampleOptions sample = parseOptions(argc, argv);
        // Both images show the same layers; the analysis looks for the meat in the second only.
        const LayeredImageMaker image = sampleImage(sample);
        image.writePng(sample.out1);
        image.writePng(sample.out2);
    } catch (const UsageError& error) {
        std::cerr << "carvanta-make-sample: " << error.what() << "\n" << usageLine;
        return exitUsage;
    } catch (const std::exception& error) {
        std::cerr << "carvanta-make-sample: " << error.what() << "\n";
        return exitWriteFailed;
    }
    return EXIT_SUCCESS;
}
