/*
 * Fills narrow gaps between edge lines and writes the result back into the image. The entry method
 * screens the image and runs the joining under a guard; the joining takes what a closing adds to
 * the edges, drops the narrow pieces and merges the rest into a copy.
 */
#include "carvanta/CoreModels/JoinEdge.h"

#include "lumivex/Base/OpenCVGuard.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Utils/ContourFinder.h"
#include "lumivex/Validators/ImageValidator.h"

#include <opencv2/imgproc.hpp>

#include <climits>

namespace
{
const QString imageName = "image";
// A closing blob must be wider than this to join the edges beside it.
const int narrowestJoin = 10;
}

JoinEdge::JoinEdge() : element(cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3), cv::Point(-1, -1))) {}

JoinEdge::~JoinEdge() = default;

cv::Mat JoinEdge::binaryClose(cv::Mat image)
{
    // A cv::Mat passed by value still shares its pixels, so without the clone the caller's image
    // would change.
    cv::Mat closed = image.clone();
    cv::dilate(closed, closed, element, cv::Point(-1, -1), 1, cv::BORDER_CONSTANT,
               cv::morphologyDefaultBorderValue());
    // Eroding after dilating restores the outer outlines but leaves closed gaps filled: two
    // columns between long lines close, three reopen.
    cv::erode(closed, closed, element, cv::Point(-1, -1), 1, cv::BORDER_CONSTANT,
              cv::morphologyDefaultBorderValue());
    return closed;
}

cv::Mat JoinEdge::joined(const cv::Mat& edges)
{
    cv::Mat result = edges.clone();
    cv::Mat added = binaryClose(result);
    cv::Mat notEdges;
    cv::bitwise_not(result, notEdges);
    // Leaves only the pixels that the closing added, so the width test below never measures the
    // edges themselves.
    cv::bitwise_and(added, notEdges, added);

    const ContourFinder finder;
    const ContourFinder::Contours wide =
        finder.removeSmallContours(finder.getAllContours(added, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE),
                                   narrowestJoin, 0);
    // The contours are already extracted, so the matrix can serve as their canvas.
    added.setTo(0);
    cv::drawContours(added, wide, -1, cv::Scalar(255, 255, 255, 0), cv::FILLED, cv::LINE_8, cv::noArray(), INT_MAX,
                     cv::Point(0, 0));
    cv::bitwise_or(result, added, result);
    return result;
}

void JoinEdge::calculate(ImgOpenCV* image)
{
    if (image == nullptr || image->getDataConst()->empty()) {
        // Reported only while the status is clear; the joining itself never
        // looks at the status.
        ImageValidator(image, this, imageName).notNull();
        return;
    }
    cv::Mat result;
    if (OpenCVGuard::run(*this, imageName, *image->getDataConst(), "edge joining",
                         [&] { result = joined(*image->getDataConst()); })) {
        image->setImg(result);
    }
}
