/*
 * Supplies a step whose run leaves the Result untouched.
 */
#include "stagewell/Models/NopWrapper.h"

#include "lumivex/Base/TypeName.h"

NopWrapper::NopWrapper() : WrapperBase(UNIT_CONSTRUCT_STRING) {}

NopWrapper::~NopWrapper() = default;

void NopWrapper::wrapperBody() {}
