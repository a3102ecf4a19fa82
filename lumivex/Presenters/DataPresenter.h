#pragma once

#include "lumivex/Base/OpenCVGuard.h"
#include "lumivex/Base/OwnedResult.h"
#include "lumivex/Base/UnitFrame.h"
#include "lumivex/Base/UnitStatus.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Presenters/iDataPresenter.h"

#include <QString>

#include <opencv2/core/mat.hpp>

// What every presenter shares: the picture it owns, made at construction and
// refilled with a copy of the image at every call before the presenter marks
// its data on it. A presenter works whatever its status. A NULL image or
// NULL data, and drawing arguments that OpenCV refuses by throwing (an image
// of more than four channels, an unknown line type), give status 1 and NULL
// instead of a crash or an exception.
template <class T>
class LUMIVEX_EXPORT DataPresenter : public UnitFrame<iDataPresenter<T>>
{
public:
    ~DataPresenter() override = default;

    ImgOpenCV* presentData(ImgOpenCV* image, T* data) override
    {
        if (image == nullptr || data == nullptr) {
            this->setStatusMessage(UnitStatusError, image == nullptr ? "image is NULL" : "data is NULL");
            return nullptr;
        }
        picture->setImg(*image->getDataConst());
        cv::Mat& canvas = *picture->getData();
        if (!OpenCVGuard::run(*this, "image", canvas, operation, [&] { present(canvas, *data); })) {
            return nullptr;
        }
        return picture.get();
    }

    ImgOpenCV* calculate(ImgOpenCV* image, T* data) override { return this->presentData(image, data); }

protected:
    // The operation names the drawing in the message of an image that OpenCV
    // refuses. Without a unit name the default one stays.
    explicit DataPresenter(QString operation) : operation(operation) {}
    DataPresenter(QString unitName, QString operation) : UnitFrame<iDataPresenter<T>>(unitName), operation(operation)
    {
    }

    // Marks the data on the copy of the image.
    virtual void present(cv::Mat& canvas, T& data) = 0;

private:
    QString operation;
    OwnedResult<ImgOpenCV> picture;
};
