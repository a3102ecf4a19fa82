/*
 * Checks an image's presence, size, channels and type, and reports through the unit. The unit's
 * status is the state shared by the checks: each reads it before testing, and a failure is written
 * there. Returning the validator itself lets checks be chained, and the combined checks are such
 * chains. The order of calls therefore decides which mismatch gets reported.
 */
#include "lumivex/Validators/ImageValidator.h"

#include "lumivex/Base/Unit.h"
#include "lumivex/Data/ImgOpenCV.h"

namespace
{
QString number(int value)
{
    return QString::number(value);
}
}

// Both pointers are kept without ownership and must outlive the validator. The unit is used
// without a null test, so it has to exist.
ImageValidator::ImageValidator(ImgOpenCV* image, Unit* unit, QString name) : image(image), unit(unit), name(name) {}

ImageValidator::~ImageValidator() = default;

bool ImageValidator::skip() const
{
    // A failure the unit already had before this validator was built silences the checks too.
    return unit->getStatus() != UnitStatusOk;
}

void ImageValidator::fail(const QString& text)
{
    unit->setStatusMessage(UnitStatusError, text);
}

bool ImageValidator::bothPresent(ImgOpenCV* other, const QString& otherName)
{
    // With both images missing, the message names the validator's own image.
    if (image == nullptr) {
        fail(name + " is NULL");
        return false;
    }
    if (other == nullptr) {
        fail(otherName + " is NULL");
        return false;
    }
    return true;
}

ImageValidator& ImageValidator::notNull()
{
    if (skip()) {
        return *this;
    }
    // The null test comes first because the size tests read through the pointer.
    if (image == nullptr) {
        fail(name + " is NULL");
    } else if (image->getDataConst()->cols == 0) {
        fail(name + " has zero cols");
    } else if (image->getDataConst()->rows == 0) {
        fail(name + " has zero rows");
    }
    return *this;
}

ImageValidator& ImageValidator::hasChannels(int n)
{
    if (skip()) {
        return *this;
    }
    if (image == nullptr) {
        fail(name + " is NULL");
        return *this;
    }
    const int c = image->getDataConst()->channels();
    if (c != n) {
        fail(name + " has wrong number of image channels(" + name + " has " + number(c) + " channels instedOf " +
             number(n) + " channels)");
    }
    return *this;
}

ImageValidator& ImageValidator::oneChannel()
{
    return hasChannels(1);
}

ImageValidator& ImageValidator::sameRows(ImgOpenCV* other, QString otherName)
{
    // The status is tested first, so a missing image cannot replace the message of an earlier
    // failure.
    if (skip() || !bothPresent(other, otherName)) {
        return *this;
    }
    const int r = image->getDataConst()->rows;
    const int otherRows = other->getDataConst()->rows;
    if (r != otherRows) {
        fail(name + " rows count does not match(" + name + " has " + number(r) + " rows and " + otherName + " has " +
             number(otherRows) + " rows)");
    }
    return *this;
}

ImageValidator& ImageValidator::sameCols(ImgOpenCV* other, QString otherName)
{
    if (skip() || !bothPresent(other, otherName)) {
        return *this;
    }
    const int c = image->getDataConst()->cols;
    const int otherCols = other->getDataConst()->cols;
    if (c != otherCols) {
        fail(name + " cols count does not match(" + name + " has " + number(c) + " cols and " + otherName + " has " +
             number(otherCols) + " cols)");
    }
    return *this;
}

ImageValidator& ImageValidator::sameChannels(ImgOpenCV* other, QString otherName)
{
    if (skip() || !bothPresent(other, otherName)) {
        return *this;
    }
    const int c = image->getDataConst()->channels();
    const int otherChannels = other->getDataConst()->channels();
    if (c != otherChannels) {
        fail("Number of channels of " + name + " does not match(" + name + " has " + number(c) + "channels and " +
             otherName + " has " + number(otherChannels) + "channels)");
    }
    return *this;
}

ImageValidator& ImageValidator::hasType(int t)
{
    if (skip()) {
        return *this;
    }
    if (image == nullptr) {
        fail(name + " is NULL");
        return *this;
    }
    // An OpenCV type joins depth and channel count, and the message prints it as a number: CV_8UC1
    // is 0, CV_8UC3 is 16.
    const int y = image->getDataConst()->type();
    if (y != t) {
        fail(name + " has wrong type of image data(" + name + " has type=" + number(y) + " instedOf type = " +
             number(t) + ")");
    }
    return *this;
}

ImageValidator& ImageValidator::sameType(ImgOpenCV* other, QString otherName)
{
    if (skip() || !bothPresent(other, otherName)) {
        return *this;
    }
    const int y = image->getDataConst()->type();
    const int otherType = other->getDataConst()->type();
    if (y != otherType) {
        fail(name + " type count does not match(" + name + " has type " + number(y) + "and " + otherName +
             " has type " + number(otherType) + ")");
    }
    return *this;
}

ImageValidator& ImageValidator::sameRowsCols(ImgOpenCV* other, QString otherName)
{
    // Both calls run, but after a row mismatch the second returns at once. Images of 480x640 and
    // 400x600 are reported for their rows alone.
    return sameRows(other, otherName).sameCols(other, otherName);
}

ImageValidator& ImageValidator::sameRowsColsChannels(ImgOpenCV* other, QString otherName)
{
    return sameRowsCols(other, otherName).sameChannels(other, otherName);
}

ImageValidator& ImageValidator::sameRowsColsChannelsType(ImgOpenCV* other, QString otherName)
{
    // The type also covers the channel count, so comparing channels first gives a differing count
    // its own message.
    return sameRowsColsChannels(other, otherName).sameType(other, otherName);
}

ImageValidator& ImageValidator::sameRowsColsType(ImgOpenCV* other, QString otherName)
{
    // Without the channel check a differing channel count shows up as a type mismatch.
    return sameRowsCols(other, otherName).sameType(other, otherName);
}

bool ImageValidator::isValid()
{
    // Answers for the unit as a whole, including failures set elsewhere.
    return unit->getStatus() == UnitStatusOk;
}
