/*
 * Looks up a Result's item by key and returns its pixels by reference, with an unchecked cast.
 */
#include "support/StoredImage.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "stagewell/Base/Result.h"

const cv::Mat& StoredImage::pixels(Result& result, const QString& key)
{
    return *static_cast<ImgOpenCV*>(result.getFromMap(key))->getDataConst();
}
