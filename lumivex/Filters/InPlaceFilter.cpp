/*
 * Runs one filter call as a fixed sequence: stored refusal, validator checks, refusal(), filter(),
 * then store(). Derived classes supply the steps through virtual methods, whose defaults add no
 * check, refuse nothing and ask for a new buffer. The result stays in a local matrix until the
 * guarded computation has succeeded, so each early return comes before the image is written.
 */
#include "lumivex/Filters/InPlaceFilter.h"

#include "lumivex/Base/OpenCVGuard.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Validators/ImageValidator.h"

InPlaceFilter::InPlaceFilter(QString unitName, QString inputName) : UnitFrame(unitName), inputName(inputName) {}

InPlaceFilter::InPlaceFilter(DefaultUnitName, QString inputName) : inputName(inputName) {}

InPlaceFilter::~InPlaceFilter() = default;

void InPlaceFilter::checkInput(ImageValidator&) {}

QString InPlaceFilter::refusal(const cv::Mat&) const
{
    return QString();
}

QString InPlaceFilter::describeOperation() const
{
    return "the filter";
}

InPlaceFilter::WriteBack InPlaceFilter::writeBack() const
{
    return WriteBack::NewBuffer;
}

void InPlaceFilter::rejectParameter(const QString& text)
{
    // The text doubles as the flag that calculate() tests, so it must not be empty.
    rejection = text;
    setStatusMessage(UnitStatusError, text);
}

void InPlaceFilter::acceptParameter()
{
    rejection.clear();
}

void InPlaceFilter::calculate(ImgOpenCV* image)
{
    if (!rejection.isEmpty()) {
        // After reset() the stored refusal is reported again; a status that is already set keeps
        // its own message.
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
    // This must follow the validator, as it dereferences the image.
    const QString refused = refusal(*image->getDataConst());
    if (!refused.isEmpty()) {
        setStatusMessage(UnitStatusError, refused);
        return;
    }
    cv::Mat result;
    if (!OpenCVGuard::run(*this, inputName, *image->getDataConst(), describeOperation(),
                          [&] { result = filter(image); })) {
        return;
    }
    store(image, result);
}

void InPlaceFilter::store(ImgOpenCV* image, const cv::Mat& result) const
{
    cv::Mat& pixels = *image->getData();
    const bool sameShape = result.size() == pixels.size() && result.type() == pixels.type();
    // A result that is the image's own pixels: the filter left the image as
    // it was, so it keeps its buffer and the headers hosts hold onto it.
    if (sameShape && result.data == pixels.data) {
        return;
    }
    const WriteBack mode = writeBack();
    // An 8-bit result for a float image differs in type, so it takes this branch in every mode.
    if (mode == WriteBack::NewBuffer || !sameShape) {
        image->setImg(result);
        return;
    }
    result.copyTo(pixels);
    // The copy above has to come first: older headers see the result through the old buffer, which
    // the image then gives up.
    if (mode == WriteBack::OwnBufferThenNew) {
        image->setImg(pixels);
    }
}
