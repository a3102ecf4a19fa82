#include "lumivex/Memory/ImageCopyHandler.h"

ImageCopyHandler::ImageCopyHandler() = default;

ImageCopyHandler::~ImageCopyHandler() = default;

ImgOpenCV* ImageCopyHandler::get(ImgOpenCV* input)
{
    // Nothing to copy: the operation's own check then refuses the NULL image,
    // and the buffer keeps what it held.
    if (input == nullptr) {
        return nullptr;
    }
    buffer.setImg(*input->getData());
    return &buffer;
}
