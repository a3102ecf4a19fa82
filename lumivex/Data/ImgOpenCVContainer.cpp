/*
 * Keeps images in a list by deep copy and hands them out either as pointers into the list or as
 * fresh copies.
 */
#include "lumivex/Data/ImgOpenCVContainer.h"

ImgOpenCVContainer::ImgOpenCVContainer() = default;

ImgOpenCVContainer::~ImgOpenCVContainer() = default;

void ImgOpenCVContainer::clear()
{
    images.clear();
}

void ImgOpenCVContainer::append(ImgOpenCV img)
{
    // The parameter may still share the caller's pixels; building a new image from its matrix is
    // what separates them.
    images.append(ImgOpenCV(*img.getData()));
}

QList<cv::Mat*> ImgOpenCVContainer::getData()
{
    QList<cv::Mat*> matrices;
    for (ImgOpenCV& image : images) {
        matrices.append(image.getData());
    }
    return matrices;
}

QList<cv::Mat*> ImgOpenCVContainer::getCopies()
{
    QList<cv::Mat*> copies;
    for (const ImgOpenCV& image : images) {
        copies.append(image.getCopy());
    }
    return copies;
}
