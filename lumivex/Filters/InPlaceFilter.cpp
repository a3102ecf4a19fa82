#include "lumivex/Filters/InPlaceFilter.h"

#include "lumivex/Base/OpenCVGuard.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Validators/ImageValidator.h"

InPlaceFilter::InPlaceFilter(QString unitName, QString inputName) : UnitFrame(unitName), inputName(inputName) {}

InPlaceFilter::~InPlaceFilter() = default;

void InPlaceFilter::checkInput(ImageValidator&) {}

QString InPlaceFilter::describeOperation() const
{
    return "the filter";
}

void InPlaceFilter::rejectParameter(const QString& text)
{
    rejection = text;
    setStatusMessage(UnitStatusError, text);
}

void InPlaceFilter::calculate(ImgOpenCV* image)
{
    if (!rejection.isEmpty()) {
        if (getStatus() == UnitStatusOk) {
            setStatusMessage(UnitStatusError, rejection);
        }
        return;
    }
    ImageValidator validator(image, this, inputName);
    validator.notNull();
    checkInput(validator);
    if (!validator.isValid()) {
        return;
    }
    cv::Mat result;
    if (!OpenCVGuard::run(*this, inputName, *image->getDataConst(), describeOperation(),
                          [&] { result = filter(image); })) {
        return;
    }
    image->setImg(result);
}
