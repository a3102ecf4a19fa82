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
    // Where the result goes. Hosts may hold matrix headers onto the image's
    // pixels from before the call; some filters must let those see the result.
    enum class WriteBack
    {
        // A deep copy in a new buffer: older headers keep the old pixels.
        NewBuffer,
        // Into the image's own pixels, so older headers see the result. A
        // result of another size or type cannot go there: it gets a new buffer.
        OwnBuffer,
        // Into the image's own pixels, then the image takes a copy of them in
        // a new buffer: older headers see the result but no longer reach the image.
        OwnBufferThenNew
    };

    // Units that keep Unit's default name.
    struct DefaultUnitName
    {
    };

    explicit InPlaceFilter(QString unitName, QString inputName = "input");
    explicit InPlaceFilter(DefaultUnitName, QString inputName = "input");

    // The filter's own checks, chained after notNull.
    virtual void checkInput(ImageValidator& validator);
    // Why this call cannot run on the checked image (a parameter tested at
    // every call, or one that does not suit the image's size): the text of
    // status 1, or empty when it can.
    virtual QString refusal(const cv::Mat& checked) const;
    // The result computed from the checked image, which it must not change.
    // The image's own pixels are written only after it has returned, so an
    // input that OpenCV refuses halfway leaves them whole. Returning the
    // image's own matrix leaves the image untouched, its buffer included.
    virtual cv::Mat filter(ImgOpenCV* input) = 0;
    // Names the operation in the message of an input that OpenCV refuses.
    virtual QString describeOperation() const;
    virtual WriteBack writeBack() const;
    // Refuses a constructor parameter: status 1 with the text now, and again
    // at every call after reset(), so the refused value never reaches OpenCV.
    void rejectParameter(const QString& text);
    // A later valid value withdraws the refusal; the status stays until reset().
    void acceptParameter();

private:
    void store(ImgOpenCV* image, const cv::Mat& result) const;

    QString inputName;
    QString rejection;
};
