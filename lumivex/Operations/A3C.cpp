/*
 * Applies a one-channel operation to colour images by splitting them, running the core per channel
 * and merging the results. Each constructor sets one core and nulls the other, and the number of
 * images passed to calculate() decides which core is used.
 */
#include "lumivex/Operations/A3C.h"

#include "lumivex/Validators/ImageValidator.h"

#include <opencv2/core.hpp>

A3C::A3C(iUnaryOperation* core) : ChannelAdaptor(UNIT_CONSTRUCT_STRING), unaryCore(core), binaryCore(nullptr) {}

A3C::A3C(iBinaryOperation* core) : ChannelAdaptor(UNIT_CONSTRUCT_STRING), unaryCore(nullptr), binaryCore(core) {}

// Deleting the core that was not set is harmless, as delete ignores null.
A3C::~A3C()
{
    delete unaryCore;
    delete binaryCore;
}

void A3C::calculate(ImgOpenCV* image)
{
    calculateOnEveryChannel(unaryCore, image);
}

ImgOpenCV* A3C::calculate(ImgOpenCV* image1, ImgOpenCV* image2)
{
    // Every path below sets the status anew, so a refusal of this call's
    // inputs is not hidden by an earlier failure.
    Unit::reset();
    if (binaryCore == nullptr) {
        refuse("A3C::calculate() : binary operation core not set for binary operation");
        return nullptr;
    }
    // Must come before the channel count is read through image1.
    if (!ImageValidator(image1, this, "img1").notNull().isValid()) {
        return nullptr;
    }
    // Four channels pass too, so hasChannels(3) runs only on images already known to have too few,
    // to report the error.
    if (image1->getDataConst()->channels() < 3) {
        ImageValidator(image1, this, "img1").hasChannels(3);
        return nullptr;
    }
    if (!noNullInput({image1, image2})) {
        return nullptr;
    }
    const int channels2 = image2->getDataConst()->channels();
    if (channels2 != 1 && channels2 != 3) {
        refuse("A3C::calculate() : Cannot compute on image 2 channels count: " + QString::number(channels2));
        return nullptr;
    }

    std::vector<cv::Mat> channels1;
    cv::split(*image1->getDataConst(), channels1);
    std::vector<cv::Mat> split2;
    if (channels2 == 3) {
        cv::split(*image2->getDataConst(), split2);
    }
    // The channel images live until the core's result has been copied.
    ImgOpenCV first;
    ImgOpenCV second;
    return mergeThreeCalls(
        binaryCore,
        [&](int i) {
            first.setImg(channels1[i]);
            // The core gets the caller's own image 2 in each call, so a change it made there would
            // carry into the next.
            if (channels2 == 1) {
                return binaryCore->calculate(&first, image2);
            }
            second.setImg(split2[i]);
            return binaryCore->calculate(&first, &second);
        },
        result);
}
