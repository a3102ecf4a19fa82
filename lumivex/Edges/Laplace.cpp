#include "lumivex/Edges/Laplace.h"

#include "lumivex/Data/ImgOpenCV.h"

#include <QMessageLogger>

#include <opencv2/imgproc.hpp>

namespace
{
// Progress lines for hosts that follow the detection in Qt's message log.
void trace(const char* text)
{
    QMessageLogger(nullptr, 0, nullptr).debug("%s", text);
}
}

// The threshold plays no part in the detection; it starts at 0 so that
// getThreshold never answers an undefined value.
Laplace::Laplace(int ddepth, int ksize, double scale, double delta, int borderType)
    : EdgeDetector(UNIT_CONSTRUCT_STRING, "Laplace", 0), ddepth(ddepth), ksize(ksize), scale(scale), delta(delta),
      borderType(borderType)
{
}

Laplace::~Laplace() = default;

QString Laplace::describeOperation() const
{
    return "the Laplacian of depth " + QString::number(ddepth) + ", kernel size " + QString::number(ksize) +
           " and border type " + QString::number(borderType);
}

cv::Mat Laplace::detect(cv::Mat& work)
{
    cv::Mat response;
    trace("check 1");
    cv::Laplacian(work, response, ddepth, ksize, scale, delta, borderType);
    trace("check 2");
    cv::convertScaleAbs(response, response, 1.0, 0.0);
    trace("check 3");
    return response;
}

void Laplace::store(ImgOpenCV& output, const cv::Mat& edges)
{
    edges.copyTo(*output.getData());
}
