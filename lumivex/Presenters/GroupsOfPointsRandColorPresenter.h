#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Data/Vector.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Presenters/DataPresenter.h"

#include <opencv2/core.hpp>

// Paints every point of a group as one pixel in a colour of its own, so
// that groups found by another unit can be told apart. The colours come
// from a generator started afresh at every call, so the same groups always
// get the same colours. Points outside the image are skipped; images of
// other than one or three channels are left as they are.
class LUMIVEX_EXPORT GroupsOfPointsRandColorPresenter : public DataPresenter<Vector<Vector<cv::Point_<int>>>>
{
    INSTANCE_COUNTED

public:
    GroupsOfPointsRandColorPresenter();
    ~GroupsOfPointsRandColorPresenter() override;

protected:
    void present(cv::Mat& canvas, Vector<Vector<cv::Point_<int>>>& data) override;

private:
    // The pixel bytes are written as 8-bit values whatever the depth.
    static void paintGrey(cv::Mat& canvas, const Vector<cv::Point_<int>>& group, uchar grey);
    static void paintColour(cv::Mat& canvas, const Vector<cv::Point_<int>>& group, const uchar bgr[3]);
    static bool onImage(const cv::Mat& canvas, const cv::Point_<int>& p);
};
