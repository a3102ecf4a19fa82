/*
 * Declares a presenter that holds one drawing style and applies it to whichever rectangle present
 * is given.
 */
#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Presenters/DataPresenter.h"

#include <opencv2/core/types.hpp>

// Draws a rectangle, such as a found region's bounding box.
class LUMIVEX_EXPORT RectanglePresenter : public DataPresenter<cv::Rect_<int>>
{
    INSTANCE_COUNTED

public:
    RectanglePresenter(cv::Scalar_<double> colour, int thickness, int lineType);
    ~RectanglePresenter() override;

protected:
    void present(cv::Mat& canvas, cv::Rect_<int>& data) override;

private:
    cv::Scalar_<double> colour;
    // Goes straight to cv::rectangle, where a negative value fills the rectangle.
    int thickness;
    int lineType;
};
