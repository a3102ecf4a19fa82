#include "lumivex/Operations/FloodFill.h"

#include "lumivex/Validators/ImageValidator.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
// The low 8 bits of the component truncated toward zero, computed without
// converting a double that may lie outside the int range.
unsigned char lowByte(double component)
{
    if (!std::isfinite(component)) {
        return 0;
    }
    double remainder = std::fmod(std::trunc(component), 256.0);
    if (remainder < 0) {
        remainder += 256.0;
    }
    return static_cast<unsigned char>(remainder);
}

unsigned char* pixelAt(cv::Mat& pixels, const cv::Point_<int>& p)
{
    return pixels.ptr<unsigned char>(p.y) + p.x * pixels.channels();
}
}

namespace Morvane
{
namespace CV
{
FloodFill::FloodFill(cv::Scalar fillColor, int tolerance, int mode)
    : UnitFrame(UNIT_CONSTRUCT_STRING), fillColor(fillColor), tolerance(tolerance), mode(mode)
{
}

FloodFill::~FloodFill() = default;

void FloodFill::refuse(Unit& reporter, const QString& detail)
{
    reporter.setStatusMessage(UnitStatusError,
                              "Error from Morvane::CV::FloodFill::fillArea(ImgOpenCV* image, cv::Point_<int>* seed): " +
                                  detail);
}

// The seed is painted before any test, so a seed outside the image, or an
// image of other pixels than the fill reads, would be written out of bounds.
// A refusal is of that call alone: the unit fills whatever its status, so
// while an earlier refusal stands (until reset) the checks report to a unit
// nobody reads, and the first message stays, as a validator keeps it.
bool FloodFill::inputsValid(ImgOpenCV* image, const cv::Point_<int>* seed)
{
    Unit unread;
    Unit& reporter = getStatus() == UnitStatusOk ? static_cast<Unit&>(*this) : unread;
    if (!ImageValidator(image, &reporter, "image").notNull().isValid()) {
        return false;
    }
    const cv::Mat& pixels = *image->getDataConst();
    if (pixels.type() != CV_8UC1 && pixels.type() != CV_8UC3) {
        refuse(reporter, "image has type " + QString::number(pixels.type()) + ", not CV_8UC1 or CV_8UC3");
        return false;
    }
    if (seed == nullptr) {
        refuse(reporter, "seed is NULL");
        return false;
    }
    if (seed->x < 0 || seed->y < 0 || seed->x >= pixels.cols || seed->y >= pixels.rows) {
        refuse(reporter, "seed (" + QString::number(seed->x) + ", " + QString::number(seed->y) +
                             ") lies outside the image (" + QString::number(pixels.cols) + " x " +
                             QString::number(pixels.rows) + ")");
        return false;
    }
    return true;
}

ImgOpenCV* FloodFill::fillArea(ImgOpenCV* image, cv::Point_<int>* seed)
{
    if (!inputsValid(image, seed)) {
        return nullptr;
    }
    result.setImg(*image->getDataConst());
    paintRegion(*result.getData(), *seed);
    return &result;
}

ImgOpenCV* FloodFill::calculate(ImgOpenCV* image, cv::Point_<int>* seed)
{
    return fillArea(image, seed);
}

void FloodFill::pushNeighbours(std::vector<cv::Point_<int>>& pending, const cv::Point_<int>& centre)
{
    const int x = centre.x;
    const int y = centre.y;
    pending.insert(pending.end(), {{x - 1, y + 1}, {x - 1, y}, {x - 1, y - 1}, {x, y + 1}, {x, y - 1},
                                   {x + 1, y + 1}, {x + 1, y}, {x + 1, y - 1}});
}

bool FloodFill::joins(const unsigned char* candidate, const unsigned char* reference, const unsigned char* fill,
                      int channels) const
{
    for (int c = 0; c < channels; ++c) {
        if (std::abs(static_cast<int>(reference[c]) - static_cast<int>(candidate[c])) > tolerance ||
            candidate[c] == fill[c]) {
            return false;
        }
    }
    return true;
}

void FloodFill::paintRegion(cv::Mat& pixels, const cv::Point_<int>& seed) const
{
    const int channels = pixels.channels();
    // The colour is given red first; the pixel's bytes are blue first.
    const unsigned char fill[3] = {lowByte(fillColor[2]), lowByte(fillColor[1]), lowByte(fillColor[0])};
    unsigned char reference[3];
    std::vector<cv::Point_<int>> pending;
    pushNeighbours(pending, seed);
    unsigned char* seedPixel = pixelAt(pixels, seed);
    std::copy(seedPixel, seedPixel + channels, reference);
    std::copy(fill, fill + channels, seedPixel);
    while (!pending.empty()) {
        const cv::Point_<int> p = pending.back();
        pending.pop_back();
        if (p.x < 0 || p.y < 0 || p.x >= pixels.cols || p.y >= pixels.rows) {
            continue;
        }
        unsigned char* candidate = pixelAt(pixels, p);
        if (!joins(candidate, reference, fill, channels)) {
            continue;
        }
        if (mode == 1) {
            std::copy(candidate, candidate + channels, reference);
        }
        std::copy(fill, fill + channels, candidate);
        pushNeighbours(pending, p);
    }
}
}
}
