#include "lumivex/Data/ImgOpenCV.h"

#include "lumivex/Base/LumivexLogSites.h"
#include "lumivex/Base/SourceLog.h"
#include "lumivex/Capture/ImageRead.h"

#include <QString>

#include <unistd.h>

ImgOpenCV::ImgOpenCV() = default;

ImgOpenCV::ImgOpenCV(const cv::Mat& m)
{
    m.copyTo(img);
}

ImgOpenCV::ImgOpenCV(std::string path)
{
    // The existence test opens nothing, so nothing at the path can block it.
    // No file has a name holding a NUL: the name would stop short of it.
    if (path.find('\0') != std::string::npos || access(path.c_str(), F_OK) == -1) {
        SourceLog::write(LogLevel::Failure, LumivexLogSites::imageFileMissing, LumivexLogSites::imageClassName,
                         QString("File: ") + QString::fromStdString(path) + " could not be found.");
        return;
    }
    // The frame sources' reader: only a regular file, and only after its
    // header has been checked against the decode limit, is decoded; anything
    // else, a FIFO or a device among them, leaves the image empty, silently.
    img = ImageRead().readImg(QString::fromStdString(path));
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
