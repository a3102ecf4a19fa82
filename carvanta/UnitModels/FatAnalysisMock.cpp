#include "carvanta/UnitModels/FatAnalysisMock.h"

#include "carvanta/CoreModels/ImageOutput.h"
#include "carvanta/CoreModels/RecognitionInput.h"
#include "carvanta/CoreModels/RecognitionOutput.h"
#include "lumivex/Capture/ImageRead.h"

#include <opencv2/core/mat.hpp>

namespace
{
// The image's size, or false when the file gives no image. It is read as
// the analysis reads its files: only regular files, within the decode
// limit, so that a FIFO or a huge file cannot stall a host's test.
bool sizeOf(const QString& path, cv::Size& size)
{
    const cv::Mat image = ImageRead().readImg(path);
    size = image.size();
    return image.data != nullptr && !image.empty();
}

RecognizedPoint point(int x, int y, int confidence)
{
    RecognizedPoint p;
    p.x = x;
    p.y = y;
    p.confidence = confidence;
    return p;
}
}

FatAnalysisMock::FatAnalysisMock() = default;

FatAnalysisMock::~FatAnalysisMock() = default;

void FatAnalysisMock::setInput(iRecognitionInput* input)
{
    this->input.reset();
    this->input.reset(new RecognitionInput(input));
}

bool FatAnalysisMock::compute()
{
    // Without input there is no file to read.
    cv::Size size1;
    cv::Size size2;
    if (input == nullptr || !sizeOf(input->getPath1(), size1) || !sizeOf(input->getPath2(), size2)) {
        return false;
    }
    // Status, identifier and weight stay those of a new result: 1, -1, -1.
    ImageOutput image1;
    image1.setPath(input->getPath1());
    image1.setPoint1(point(size1.width / 2, 10, 100));
    image1.setPoint2(point(size1.width / 2, size1.height / 4, 100));
    image1.setPoint3(point(-1, -1, -1));
    ImageOutput image2;
    image2.setPath(input->getPath2());
    image2.setPoint1(point(size2.width / 2, 0, 100));
    image2.setPoint2(point(size2.width / 2, size2.height / 4, 100));
    image2.setPoint3(point(size2.width / 2, size2.height / 2, 100));

    output.reset();
    output.reset(new RecognitionOutput);
    output->setImage1(&image1);
    output->setImage2(&image2);
    return true;
}

iRecognitionOutput* FatAnalysisMock::getOutput()
{
    return output.get();
}
