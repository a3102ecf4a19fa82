/*
 * Emits the image-to-image instance that the header declares extern for other sources.
 */
#include "stagewell/Operations/UnaryOperationWrapperG.h"

#include "lumivex/Data/ImgOpenCV.h"

template class UnaryOperationWrapperG<ImgOpenCV, ImgOpenCV>;
