#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/LumivexExport.h"

#include <QList>

#include <opencv2/core/mat.hpp>

// A list of images that keeps deep copies of its own. Qt's list makes each
// item with new, so every held image is counted as an ImgOpenCV.
class LUMIVEX_EXPORT ImgOpenCVContainer
{
    INSTANCE_COUNTED

public:
    ImgOpenCVContainer();
    virtual ~ImgOpenCVContainer();

    void clear();
    // Holds a deep copy of the image's pixels, without its name.
    void append(ImgOpenCV img);
    // The held matrices themselves, in list order; valid until the
    // container is cleared, appended to or destroyed.
    QList<cv::Mat*> getData();
    // A new deep copy of each held matrix, in list order; the caller deletes them.
    QList<cv::Mat*> getCopies();

private:
    QList<ImgOpenCV> images;
};
