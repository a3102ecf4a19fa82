/*
 * Averages each pixel's neighbourhood with OpenCV's box filter. The result goes to a separate
 * matrix and reaches the image only when the guard reports success, so a refused call leaves the
 * pixels alone.
 */
#include "lumivex/Filters/NormalizedBlock.h"

#include "lumivex/Base/OpenCVGuard.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Validators/ImageValidator.h"

#include <opencv2/imgproc.hpp>

namespace
{
const QString inputName = "input";
}

NormalizedBlock::NormalizedBlock(cv::Size kernelSize, cv::Point anchor)
    : UnitFrame(UNIT_CONSTRUCT_STRING), kernelSize(kernelSize), anchor(anchor)
{
}

NormalizedBlock::~NormalizedBlock() = default;

void NormalizedBlock::calculate(ImgOpenCV* input)
{
    // The null test must come first, as the second one dereferences the pointer.
    if (input == nullptr || input->getDataConst()->empty()) {
        // Reported only while the status is clear; the filter itself never
        // looks at the status.
        ImageValidator(input, this, inputName).notNull();
        return;
    }
    cv::Mat dst;
    if (OpenCVGuard::run(*this, inputName, *input->getDataConst(), "box filter", [&] {
            cv::blur(*input->getDataConst(), dst, kernelSize, anchor, cv::BORDER_DEFAULT);
        })) {
        input->setImg(dst);
    }
}
