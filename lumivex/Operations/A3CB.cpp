#include "lumivex/Operations/A3CB.h"

A3CB::A3CB(iBinaryOperation* core) : ChannelAdaptor(UNIT_CONSTRUCT_STRING), core(core) {}

A3CB::~A3CB()
{
    delete core;
}

ImgOpenCV* A3CB::calculate(ImgOpenCV* image1, ImgOpenCV* image2)
{
    // Every path below sets the status anew, so a refusal of this call's
    // inputs is not hidden by an earlier failure.
    Unit::reset();
    if (core == nullptr) {
        refuse("A3C::calculate() : binary operation core not set for binary operation");
        return nullptr;
    }
    if (!noNullInput({image1, image2})) {
        return nullptr;
    }
    return calculateOnThreeChannelInputs(
        core, {image1, image2}, [this](const std::vector<ImgOpenCV*>& in) { return core->calculate(in[0], in[1]); },
        result);
}
