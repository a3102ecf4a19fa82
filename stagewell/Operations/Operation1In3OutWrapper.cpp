/*
 * Emits the four-image instance that the header declares extern for other sources.
 */
#include "stagewell/Operations/Operation1In3OutWrapper.h"

#include "lumivex/Data/ImgOpenCV.h"

template class Operation1In3OutWrapper<ImgOpenCV, ImgOpenCV, ImgOpenCV, ImgOpenCV>;
