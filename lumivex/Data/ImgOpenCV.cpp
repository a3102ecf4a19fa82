#include "lumivex/Data/ImgOpenCV.h"

#include "lumivex/Base/LumivexLogSites.h"
#include "lumivex/Base/SourceLog.h"

#include <opencv2/imgcodecs.hpp>

#include <unistd.h>

ImgOpenCV::ImgOpenCV() = default;

ImgOpenCV::ImgOpenCV(const cv::Mat& m)
{
    m.copyTo(img);
}

ImgOpenCV::ImgOpenCV(std::string path)
{
    if (access(path.c_str(), F_OK) == -1) {
        SourceLog::write(LogLevel::Failure, LumivexLogSites::imageFileMissing, LumivexLogSites::imageClassName,
                         QString("File: ") + QString::fromStdString(path) + " could not be found.");
        return;
    }
    try {
        // The file's own pixel order: no EXIF rotation.
        cv::Mat read = cv::imread(path, cv::IMREAD_COLOR | cv::IMREAD_IGNORE_ORIENTATION);
        read.copyTo(img);
    } catch (const cv::Exception&) {
        // A file that cannot be decoded leaves the image empty, silently.
        img.release();
    }
}

ImgOpenCV::~ImgOpenCV() = default;

void ImgOpenCV::setImg(cv::Mat m)
{
    img.release();
    m.copyTo(img);
}

void ImgOpenCV::setName(std::string name)
{
    this->name = name;
}

std::string ImgOpenCV::getName() const
{
    return name;
}

cv::Mat* ImgOpenCV::getData()
{
    return &img;
}

const cv::Mat* ImgOpenCV::getDataConst() const
{
    return &img;
}

cv::Mat* ImgOpenCV::getCopy() const
{
    cv::Mat* copy = new cv::Mat;
    img.copyTo(*copy);
    return copy;
}
