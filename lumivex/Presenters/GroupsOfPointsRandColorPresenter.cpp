/*
 * Paints each group of points in a pseudo-random colour, or a grey value on a one-channel canvas.
 * Colours depend only on a group's position in the list and the canvas's channel count; where
 * groups share a pixel, the later one wins. Canvases with other channel counts than 1 or 3 stay
 * unpainted.
 */
#include "lumivex/Presenters/GroupsOfPointsRandColorPresenter.h"

namespace
{
// The generator's default state.
const uint64 firstState = 0xFFFFFFFF;

uchar draw(cv::RNG& rng)
{
    // The upper end is exclusive, so the values run from 0 to 254.
    return static_cast<uchar>(rng.uniform(0, 255));
}
}

GroupsOfPointsRandColorPresenter::GroupsOfPointsRandColorPresenter()
    : DataPresenter(UNIT_CONSTRUCT_STRING, "GroupsOfPointsRandColorPresenter::presentData")
{
}

GroupsOfPointsRandColorPresenter::~GroupsOfPointsRandColorPresenter() = default;

void GroupsOfPointsRandColorPresenter::present(cv::Mat& canvas, Vector<Vector<cv::Point_<int>>>& data)
{
    // Restarting the generator at every call gives the same group index the same colour each time.
    cv::RNG rng(firstState);
    for (std::size_t g = 0; g < data.size(); ++g) {
        const Vector<cv::Point_<int>>& group = data.at(g);
        // The draws of a group come before its points, empty groups included.
        if (canvas.channels() == 1) {
            paintGrey(canvas, group, draw(rng));
        } else if (canvas.channels() == 3) {
            // The order of the draws fixes the colours; they are stored reversed because the
            // canvas is written as BGR.
            const uchar red = draw(rng);
            const uchar green = draw(rng);
            const uchar blue = draw(rng);
            const uchar bgr[3] = {blue, green, red};
            paintColour(canvas, group, bgr);
        }
    }
}

bool GroupsOfPointsRandColorPresenter::onImage(const cv::Mat& canvas, const cv::Point_<int>& p)
{
    return p.y >= 0 && p.y < canvas.rows && p.x >= 0 && p.x < canvas.cols;
}

void GroupsOfPointsRandColorPresenter::paintGrey(cv::Mat& canvas, const Vector<cv::Point_<int>>& group, uchar grey)
{
    for (std::size_t i = 0; i < group.size(); ++i) {
        const cv::Point_<int>& p = group.at(i);
        if (onImage(canvas, p)) {
            canvas.ptr<uchar>(p.y)[p.x] = grey;
        }
    }
}

void GroupsOfPointsRandColorPresenter::paintColour(cv::Mat& canvas, const Vector<cv::Point_<int>>& group,
                                                   const uchar bgr[3])
{
    for (std::size_t i = 0; i < group.size(); ++i) {
        const cv::Point_<int>& p = group.at(i);
        if (onImage(canvas, p)) {
            // Three bytes per pixel: x = 10 starts at byte 30 of the row.
            uchar* pixel = canvas.ptr<uchar>(p.y) + 3 * p.x;
            pixel[0] = bgr[0];
            pixel[1] = bgr[1];
            pixel[2] = bgr[2];
        }
    }
}
