#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/UnitFrame.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Output/iSaveImage.h"

#include <QDir>
#include <QString>

#include <opencv2/core/mat.hpp>

#include <vector>

// Writes images into one directory, which it makes (parents included) before
// a write whenever it is missing, with one set of encoder parameters. The
// file name's extension selects the format. A file is written whole or not at
// all, and replaces whatever stood at its name (ReplacingFile).
class LUMIVEX_EXPORT SaveImageToFile : public UnitFrame<iSaveImage>
{
    INSTANCE_COUNTED

public:
    // The parameters are OpenCV's pairs of encoder parameter and value
    // (a JPEG quality, say); empty for the encoder's defaults.
    SaveImageToFile(QDir directory, std::vector<int> parameters);
    ~SaveImageToFile() override;

    // A relative name goes into the directory, an absolute one where it
    // says. False when the directory cannot be made or the image cannot be
    // written; a refusal of the image (NULL or empty, an extension no
    // encoder takes, a channel count none takes) also sets status 1, an
    // encoder that fails on it or a file that cannot be written sets no
    // status.
    bool saveImage(ImgOpenCV* image, QString fileName) override;

private:
    bool directoryReady();
    bool imageWritable(ImgOpenCV* image);
    bool encode(const cv::Mat& pixels, const QString& path, std::vector<uchar>& bytes);

    QDir directory;
    std::vector<int> parameters;
};
