/*
 * Runs a three-input core once per channel on three images, after checking the images and then the
 * core.
 */
#include "lumivex/Operations/A3CT.h"

#include "lumivex/Validators/ImageValidator.h"

A3CT::A3CT(iTernaryOperation* core) : ChannelAdaptor(UNIT_CONSTRUCT_STRING), core(core) {}

A3CT::~A3CT()
{
    delete core;
}

ImgOpenCV* A3CT::calculate(ImgOpenCV* image1, ImgOpenCV* image2, ImgOpenCV* image3)
{
    // The || stops at the first null image, so only that one is reported. No reset() comes first,
    // unlike in the two-input adaptors.
    if (!ImageValidator(image1, this, "img1").notNull().isValid() ||
        !ImageValidator(image2, this, "img2").notNull().isValid() ||
        !ImageValidator(image3, this, "img3").notNull().isValid()) {
        return nullptr;
    }
    if (core == nullptr) {
        refuse("A3C::calculate() : ternary operation core not set for binary operation");
        return nullptr;
    }
    return calculateOnThreeChannelInputs(
        core, {image1, image2, image3},
        [this](const std::vector<ImgOpenCV*>& in) { return core->calculate(in[0], in[1], in[2]); }, result);
}
