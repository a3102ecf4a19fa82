/*
 * Returns the pointer it is given, without copying or checking it.
 */
#include "lumivex/Memory/ImageChangeHandler.h"

ImageChangeHandler::ImageChangeHandler() = default;

ImageChangeHandler::~ImageChangeHandler() = default;

ImgOpenCV* ImageChangeHandler::get(ImgOpenCV* input)
{
    return input;
}
