/*
 * Outlines or fills one rectangle on the canvas with the style set at construction, passing 0 as
 * shift so the coordinates count as whole pixels.
 */
#include "lumivex/Presenters/RectanglePresenter.h"

#include <opencv2/imgproc.hpp>

RectanglePresenter::RectanglePresenter(cv::Scalar_<double> colour, int thickness, int lineType)
    : DataPresenter(UNIT_CONSTRUCT_STRING, "RectanglePresenter::presentData"), colour(colour), thickness(thickness),
      lineType(lineType)
{
}

RectanglePresenter::~RectanglePresenter() = default;

void RectanglePresenter::present(cv::Mat& canvas, cv::Rect_<int>& data)
{
    cv::rectangle(canvas, data, colour, thickness, lineType, 0);
}
