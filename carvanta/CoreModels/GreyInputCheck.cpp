/*
 * Passes a usable image without touching the unit and sends any other to the validator for its
 * message.
 */
#include "carvanta/CoreModels/GreyInputCheck.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Validators/ImageValidator.h"

bool GreyInputCheck::refused(ImgOpenCV* image, Unit* unit, const QString& name)
{
    // The null test comes first because the later ones read through the pointer.
    if (image != nullptr && !image->getDataConst()->empty() && image->getDataConst()->type() == CV_8UC1) {
        return false;
    }
    ImageValidator(image, unit, name).notNull().hasType(CV_8UC1);
    return true;
}
