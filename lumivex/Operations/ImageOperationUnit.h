#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/UnitFrame.h"
#include "lumivex/LumivexExport.h"

#include <QString>

#include <opencv2/core/mat.hpp>

class ImgOpenCV;

// The Unit part shared by the image operations: the checks of their input
// images, and handing a computed matrix to a result image.
class LUMIVEX_EXPORT ImageOperationUnit : public UnitFrame<>
{
    INSTANCE_COUNTED

public:
    // What an input must share with the image it is compared with. OpenCV's
    // element-wise operations throw on inputs that differ in type or channel
    // count, so each unit asks for what its operation needs.
    enum Agreement
    {
        SameRowsColsChannels,
        SameRowsColsChannelsType
    };

    ~ImageOperationUnit() override;

protected:
    explicit ImageOperationUnit(QString name);

    // notNull() of one input; true while the unit's status is 0.
    bool inputValid(ImgOpenCV* image, const QString& name);
    // notNull() of an input, then its agreement with another input that has
    // already passed inputValid(); true while the unit's status is 0.
    bool inputAgrees(ImgOpenCV* image, const QString& name, ImgOpenCV* other, const QString& otherName,
                     Agreement agreement);

    // Replaces the image's pixels by a deep copy of the computed matrix and
    // returns the image.
    static ImgOpenCV* publish(ImgOpenCV* image, const cv::Mat& computed);
};
