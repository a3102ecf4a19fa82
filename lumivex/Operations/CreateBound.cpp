#include "lumivex/Operations/CreateBound.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Utils/ContourFinder.h"
#include "lumivex/Validators/ImageValidator.h"

#include <opencv2/imgproc.hpp>

#include <memory>

CreateBound::CreateBound() : UnitFrame(UNIT_CONSTRUCT_STRING), rect(0, 0, 0, 0) {}

CreateBound::~CreateBound() = default;

// The unit computes whatever its status, so a refusal is decided on the
// input alone; the validator only words the first message.
bool CreateBound::refuses(ImgOpenCV* image)
{
    if (image != nullptr && !image->getDataConst()->empty() && image->getDataConst()->type() == CV_8UC1) {
        return false;
    }
    ImageValidator(image, this, "input").notNull().hasType(CV_8UC1);
    return true;
}

cv::Rect_<int>* CreateBound::calculate(ImgOpenCV* image)
{
    rect = cv::Rect_<int>(0, 0, 0, 0);
    if (refuses(image)) {
        return &rect;
    }
    // The search writes into the pixels it is given: it gets a copy.
    const std::unique_ptr<cv::Mat> copy(image->getCopy());
    const ContourFinder::Contour largest =
        ContourFinder().getLargestContour(*copy, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    if (largest.size() >= 2) {
        rect = cv::boundingRect(largest);
    }
    return &rect;
}
