/*
 * Extracts one channel into a separate matrix and then makes it the image's content. The checks
 * run on each call without consulting the status, and every failed one returns before the image is
 * touched.
 */
#include "lumivex/Filters/SelectChannel.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Validators/ImageValidator.h"

#include <opencv2/core.hpp>

namespace
{
const QString inputName = "input";
}

SelectChannel::SelectChannel(unsigned char channel) : channel(channel) {}

SelectChannel::~SelectChannel() = default;

void SelectChannel::calculate(ImgOpenCV* input)
{
    if (input == nullptr || input->getDataConst()->empty()) {
        ImageValidator(input, this, inputName).notNull();
        return;
    }
    const cv::Mat& src = *input->getDataConst();
    // Indices count from 0, so channel 3 of a three-channel image is refused. In the message,
    // channel + 1 is computed as int: 255 gives 256, not 0.
    if (channel >= src.channels()) {
        setStatusMessage(UnitStatusError, inputName + " has wrong number of image channels(" + inputName + " has " +
                                              QString::number(src.channels()) + " channels instedOf at least " +
                                              QString::number(channel + 1) + " channels)");
        return;
    }
    cv::Mat selected;
    cv::extractChannel(src, selected, channel);
    input->setImg(selected);
}
