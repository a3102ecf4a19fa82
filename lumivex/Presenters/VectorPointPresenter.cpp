#include "lumivex/Presenters/VectorPointPresenter.h"

#include <opencv2/imgproc.hpp>

VectorPointPresenter::VectorPointPresenter(cv::Scalar_<double> colour)
    : DataPresenter(UNIT_CONSTRUCT_STRING, "VectorPointPresenter::presentData"), colour(colour)
{
}

VectorPointPresenter::~VectorPointPresenter() = default;

void VectorPointPresenter::present(cv::Mat& canvas, Vector<cv::Point_<int>>& data)
{
    for (std::size_t i = 0; i < data.size(); ++i) {
        // Line type -1 rather than 8: OpenCV draws the circle as a plain
        // one-pixel outline then.
        cv::circle(canvas, data.at(i), 1, colour, 1, -1, 0);
    }
}
