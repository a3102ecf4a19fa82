#include "lumivex/Output/SaveImageToFile.h"

#include "lumivex/Data/ImgOpenCV.h"

#include <opencv2/imgcodecs.hpp>

namespace
{
const char* const refusal = "Error from SaveImageToFile::saveImage(ImgOpenCV *image, QString fileName): ";
}

SaveImageToFile::SaveImageToFile(QDir directory, std::vector<int> parameters)
    : UnitFrame(UNIT_CONSTRUCT_STRING), directory(directory), parameters(parameters)
{
}

SaveImageToFile::~SaveImageToFile() = default;

bool SaveImageToFile::saveImage(ImgOpenCV* image, QString fileName)
{
    if (!directoryReady() || !imageWritable(image)) {
        return false;
    }
    return write(*image->getDataConst(), directory.absoluteFilePath(fileName));
}

// Asked at every call: a directory removed between calls is made again.
bool SaveImageToFile::directoryReady()
{
    if (directory.exists() || QDir(QDir::rootPath()).mkpath(directory.absolutePath())) {
        return true;
    }
    setStatusMessage(UnitStatusError, "Directory to store images could not be created.");
    return false;
}

bool SaveImageToFile::imageWritable(ImgOpenCV* image)
{
    if (image == nullptr) {
        setStatusMessage(UnitStatusError, QString(refusal) + "image is NULL.");
        return false;
    }
    if (image->getDataConst()->empty()) {
        setStatusMessage(UnitStatusError, QString(refusal) + "image is empty.");
        return false;
    }
    return true;
}

bool SaveImageToFile::write(const cv::Mat& pixels, const QString& path)
{
    // OpenCV throws where no encoder takes the extension or the image (five
    // channels for a JPEG, say); that must not leave the unit.
    try {
        return cv::imwrite(path.toUtf8().toStdString(), pixels, parameters);
    } catch (const cv::Exception& e) {
        setStatusMessage(UnitStatusError,
                         QString(refusal) + path + " was not written: " + QString::fromStdString(e.err) + ".");
        return false;
    }
}
