#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"

#include <opencv2/core/mat.hpp>

#include <string>

// The image type of the libraries: one matrix and a name. Copying the object
// shares the pixels; the matrix constructor, setImg and getCopy copy them.
class LUMIVEX_EXPORT ImgOpenCV
{
    INSTANCE_COUNTED

public:
    ImgOpenCV();
    ImgOpenCV(const cv::Mat& m);
    // Reads the file as the frame sources do, as a three-channel colour
    // image; a missing file gives an empty image and one failure log entry,
    // anything else that gives no image (no regular file, no known format,
    // beyond the decode limit) an empty image alone.
    ImgOpenCV(std::string path);
    ImgOpenCV(const ImgOpenCV&) = default;
    ImgOpenCV& operator=(const ImgOpenCV&) = default;
    virtual ~ImgOpenCV();

    void setImg(cv::Mat m);
    void setName(std::string name);
    std::string getName() const;
    cv::Mat* getData();
    const cv::Mat* getDataConst() const;
    // A new deep copy of the pixels; the caller deletes it.
    cv::Mat* getCopy() const;

private:
    cv::Mat img;
    std::string name;
};
