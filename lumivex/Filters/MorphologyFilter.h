#pragma once

#include "lumivex/Filters/InPlaceFilter.h"
#include "lumivex/LumivexExport.h"

#include <QString>

#include <opencv2/core.hpp>

// The part Dilate and Erode share: a structuring element held for the
// unit's life, its anchor and the iteration count, applied in place to
// one-channel images with a neutral constant border.
class LUMIVEX_EXPORT MorphologyFilter : public InPlaceFilter
{
public:
    // The shape codes of OpenCV's structuring elements.
    enum Element : int
    {
        MorphRect = 0,
        MorphCross = 1,
        MorphEllipse = 2
    };

    ~MorphologyFilter() override;

protected:
    using Operation = void (*)(cv::InputArray, cv::OutputArray, cv::InputArray, cv::Point, int, int,
                               const cv::Scalar&);

    // A square element of side 2 * size + 1 anchored in its middle. A size
    // whose element cannot be built is refused with status 1; the unit then
    // leaves every image unchanged.
    MorphologyFilter(QString unitName, QString className, QString operationName, Operation operation,
                     Element shape, int size, int iterations, cv::Point anchor);
    // Shares the caller's element: later writes into it change the element.
    MorphologyFilter(QString unitName, QString operationName, Operation operation, cv::Mat kernel, int iterations,
                     cv::Point anchor);

    void checkInput(ImageValidator& validator) override;
    cv::Mat filter(ImgOpenCV* input) override;
    QString describeOperation() const override;

private:
    void buildElement(const QString& className, Element shape, int size);

    cv::Mat kernel;
    cv::Point anchor;
    int iterations;
    QString operationName;
    Operation operation;
};
