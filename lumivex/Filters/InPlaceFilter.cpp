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

void InPlaceFilter::calculate(ImgOpenCV* image)
{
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
