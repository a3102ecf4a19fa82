/*
 * Wraps a matrix in an image, runs the unit on it and judges the result from the unit's status,
 * its message and the pixels left in the image.
 */
#include "support/InPlace.h"

#include "lumivex/Base/Unit.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Interfaces/iUnaryOperation.h"
#include "support/PixelCompare.h"
#include "support/RefusedInput.h"

cv::Mat InPlace::filtered(iUnaryOperation& filter, const cv::Mat& input)
{
    ImgOpenCV image(input);
    filter.calculate(&image);
    // A failed expectation is recorded but does not stop the call, so the caller still gets pixels
    // back.
    EXPECT_EQ(filter.getUnit()->getStatus(), 0) << filter.getUnit()->getStatusMessage().toStdString();
    return *image.getData();
}

testing::AssertionResult InPlace::refuses(iUnaryOperation& filter, const RefusedInput& row, const QString& unitName)
{
    ImgOpenCV image(row.pixels);
    // An exception becomes a failure that names the cause instead of ending the test with an
    // unexplained throw.
    try {
        filter.calculate(row.null ? nullptr : &image);
    } catch (...) {
        return testing::AssertionFailure() << "the unit threw";
    }
    const Unit* unit = filter.getUnit();
    const QString expected = unitName + ": " + row.message;
    if (unit->getStatus() != 1 || unit->getStatusMessage() != expected) {
        return testing::AssertionFailure() << "status " << unit->getStatus() << " \""
                                           << unit->getStatusMessage().toStdString() << "\" instead of 1 \""
                                           << expected.toStdString() << "\"";
    }
    // On a null row the image was never handed over, so this check can only bite on the others.
    if (!PixelCompare::samePixels(*image.getDataConst(), row.pixels)) {
        return testing::AssertionFailure() << "the image changed";
    }
    return testing::AssertionSuccess();
}
