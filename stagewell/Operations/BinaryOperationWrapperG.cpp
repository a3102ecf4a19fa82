/*
 * Emits the two instances that the header declares extern, so that other sources link against
 * them.
 */
#include "stagewell/Operations/BinaryOperationWrapperG.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Drawing/iDrawModel.h"

template class BinaryOperationWrapperG<ImgOpenCV, iDrawModel, ImgOpenCV>;
template class BinaryOperationWrapperG<ImgOpenCV, ImgOpenCV, ImgOpenCV>;
