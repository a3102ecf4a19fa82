#include "lumivex/Output/SaveImageToFile.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Output/ReplacingFile.h"

#include <opencv2/imgcodecs.hpp>

#include <exception>
#include <string>
#include <vector>

namespace
{
const char* const refusal = "Error from SaveImageToFile::saveImage(ImgOpenCV *image, QString fileName): ";

// What cv::imwrite refuses before it encodes, in its own words, which hosts
// have seen; NULL when it would encode.
const char* imwriteRefusal(const cv::Mat& pixels, const std::string& path)
{
    if (!cv::haveImageWriter(path)) {
        return "could not find a writer for the specified extension";
    }
    const int channels = pixels.channels();
    if (channels != 1 && channels != 3 && channels != 4) {
        return "image.channels() == 1 || image.channels() == 3 || image.channels() == 4";
    }
    return nullptr;
}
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
    const QString path = directory.absoluteFilePath(fileName);
    std::vector<uchar> encoded;
    return encode(*image->getDataConst(), path, encoded) &&
           ReplacingFile::writeAll(path, reinterpret_cast<const char*>(encoded.data()), encoded.size());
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

// Encoded in memory, so that nothing is written before the whole file is
// there. OpenCV picks the encoder from the last extension of the name it is
// given, so the path itself selects it, as it did for cv::imwrite.
bool SaveImageToFile::encode(const cv::Mat& pixels, const QString& path, std::vector<uchar>& bytes)
{
    const std::string name = path.toUtf8().toStdString();
    const char* refused = imwriteRefusal(pixels, name);
    if (refused != nullptr) {
        setStatusMessage(UnitStatusError, QString(refusal) + path + " was not written: " + refused + ".");
        return false;
    }
    // The encoder's own failures throw here, where cv::imwrite answered
    // them with false and no file: the same answer, without a status.
    try {
        return cv::imencode(name, pixels, bytes, parameters);
    } catch (const std::exception&) {
        return false;
    }
}
