#pragma once

#include "lumivex/Base/UnitFrame.h"
#include "lumivex/Interfaces/iUnaryOperation.h"
#include "lumivex/LumivexExport.h"

#include <QString>

#include <opencv2/core/mat.hpp>

class ImageValidator;
class ImgOpenCV;

// The frame of the in-place filters: check the image, compute the result
// from its matrix, and copy the result back into the same image object.
// A failed check or an input that OpenCV refuses leaves the image as it was
// and the unit at status 1.
class LUMIVEX_EXPORT InPlaceFilter : public UnitFrame<iUnaryOperation>
{
public:
    ~InPlaceFilter() override;

    void calculate(ImgOpenCV* image) override;

protected:
    explicit InPlaceFilter(QString unitName, QString inputName = "input");

    // The filter's own checks, chained after notNull.
    virtual void checkInput(ImageValidator& validator);
    // The result computed from the checked image, which it must not change.
    virtual cv::Mat filter(ImgOpenCV* input) = 0;
    // Names the operation in the message of an input that OpenCV refuses.
    virtual QString describeOperation() const;
    // Refuses a constructor parameter: status 1 with the text now, and again
    // at every call after reset(), so the refused value never reaches OpenCV.
    void rejectParameter(const QString& text);

private:
    QString inputName;
    QString rejection;
};
