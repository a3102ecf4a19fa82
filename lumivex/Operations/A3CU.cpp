/*
 * Hands its core to the shared per-channel routine and deletes it on destruction.
 */
#include "lumivex/Operations/A3CU.h"

A3CU::A3CU(iUnaryOperation* core) : ChannelAdaptor(UNIT_CONSTRUCT_STRING), core(core) {}

A3CU::~A3CU()
{
    delete core;
}

void A3CU::calculate(ImgOpenCV* image)
{
    calculateOnEveryChannel(core, image);
}
