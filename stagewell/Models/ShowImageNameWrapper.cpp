/*
 * Prints the name of an image found in the Result, and needs no unit to do so.
 */
#include "stagewell/Models/ShowImageNameWrapper.h"

#include "lumivex/Data/ImgOpenCV.h"

#include <iostream>

ShowImageNameWrapper::ShowImageNameWrapper(QString inKey) : inKey(inKey)
{
    setID("ShowImageNameWrapper");
}

ShowImageNameWrapper::~ShowImageNameWrapper() = default;

void ShowImageNameWrapper::wrapperBody()
{
    ImgOpenCV* image = getPortData<ImgOpenCV>(inKey, true);
    // The image is dereferenced below, so a failed read must end here.
    if (!statusIsClear()) {
        return;
    }
    std::cout << "Image: " << image->getName() << std::endl;
}
