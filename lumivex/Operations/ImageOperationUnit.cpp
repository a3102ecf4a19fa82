/*
 * Checks input images for derived operations and hands over their results. Each check ties a
 * validator to this unit, so a failure is recorded in the unit's status as well as returned.
 */
#include "lumivex/Operations/ImageOperationUnit.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Validators/ImageValidator.h"

ImageOperationUnit::ImageOperationUnit(QString name) : UnitFrame(name) {}

ImageOperationUnit::~ImageOperationUnit() = default;

bool ImageOperationUnit::inputValid(ImgOpenCV* image, const QString& name)
{
    return ImageValidator(image, this, name).notNull().isValid();
}

bool ImageOperationUnit::inputAgrees(ImgOpenCV* image, const QString& name, ImgOpenCV* other,
                                     const QString& otherName, Agreement agreement)
{
    ImageValidator validator(image, this, name);
    validator.notNull();
    // There is no default: an enumerator added without a case here would be checked for null only.
    switch (agreement) {
    case SameRowsColsChannels:
        validator.sameRowsColsChannels(other, otherName);
        break;
    case SameRowsColsChannelsType:
        validator.sameRowsColsChannelsType(other, otherName);
        break;
    }
    return validator.isValid();
}

ImgOpenCV* ImageOperationUnit::publish(ImgOpenCV* image, const cv::Mat& computed)
{
    image->setImg(computed);
    return image;
}
