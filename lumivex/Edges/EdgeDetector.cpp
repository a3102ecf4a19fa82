#include "lumivex/Edges/EdgeDetector.h"

#include "lumivex/Base/OpenCVGuard.h"
#include "lumivex/Data/ImgOpenCV.h"

#include <opencv2/core.hpp>

EdgeDetector::EdgeDetector(QString unitName, QString detectorName, int threshold)
    : UnitFrame(unitName), threshold(threshold), detectorName(detectorName)
{
}

EdgeDetector::~EdgeDetector() = default;

int EdgeDetector::getThreshold() const
{
    return threshold;
}

void EdgeDetector::setThreshold(int threshold)
{
    this->threshold = threshold;
}

ImgOpenCV* EdgeDetector::calculate(ImgOpenCV* input)
{
    return getEdges(input, nullptr);
}

ImgOpenCV* EdgeDetector::calculate(ImgOpenCV* input, ImgOpenCV* mask)
{
    return getEdges(input, mask);
}

void EdgeDetector::fail(const QString& detail)
{
    setStatusMessage(UnitStatusError,
                     "Error from " + detectorName + "::getEdges(InputImageData input, cv::Mat **output): " + detail);
}

bool EdgeDetector::inputsPass(ImgOpenCV* input, ImgOpenCV* mask)
{
    // No caller passes a missing input; it fails like the other checks
    // instead of being read.
    if (input == nullptr) {
        fail("Input image is NULL");
        return false;
    }
    const cv::Mat& image = *input->getDataConst();
    if (image.channels() != 1) {
        fail("Wrong number of image channels");
        return false;
    }
    if (mask == nullptr) {
        return true;
    }
    const cv::Mat& maskImage = *mask->getDataConst();
    if (maskImage.channels() != 1) {
        fail("Wrong number of mask channels");
        return false;
    }
    if (maskImage.rows != image.rows || maskImage.cols != image.cols) {
        fail("Wrong image and mask must have same size");
        return false;
    }
    return true;
}

void EdgeDetector::store(ImgOpenCV& output, const cv::Mat& edges)
{
    output.setImg(edges);
}

ImgOpenCV* EdgeDetector::getEdges(ImgOpenCV* input, ImgOpenCV* mask)
{
    if (!inputsPass(input, mask)) {
        return nullptr;
    }
    const std::unique_ptr<cv::Mat> work(input->getCopy());
    cv::Mat edges;
    // An empty image has no edges; the detections that refuse one are not
    // asked.
    if (!work->empty() &&
        !OpenCVGuard::run(*this, "input", *work, describeOperation(), [&] { edges = detect(*work); })) {
        return nullptr;
    }
    // A mask of another depth than the edges is refused by the AND; the
    // output then keeps the previous call's edges, as after a failed check.
    // No edges at all stay none under any mask.
    if (mask != nullptr && !edges.empty() &&
        !OpenCVGuard::run(*this, "mask", *mask->getDataConst(), "edge masking",
                          [&] { cv::bitwise_and(edges, *mask->getDataConst(), edges); })) {
        return nullptr;
    }
    store(*output.get(), edges);
    return output.get();
}
