#pragma once

#include "carvanta/CarvantaExport.h"
#include "carvanta/CoreModels/CarvantaStatus.h"
#include "carvanta/CoreModels/RecognizedPoint.h"

#include <QString>

// The result of one image: its path, the skin, fat and meat points, the
// identifier and weight of its overlay, and its status code.
class CARVANTA_EXPORT iImageOutput
{
public:
    virtual ~iImageOutput() = default;
    virtual void setPath(QString path) = 0;
    virtual QString getPath() = 0;
    virtual void setPoint1(RecognizedPoint p) = 0;
    virtual RecognizedPoint getPoint1() = 0;
    virtual void setPoint2(RecognizedPoint p) = 0;
    virtual RecognizedPoint getPoint2() = 0;
    virtual void setPoint3(RecognizedPoint p) = 0;
    virtual RecognizedPoint getPoint3() = 0;
    virtual int getId() = 0;
    virtual void setId(int id) = 0;
    virtual int getWeight() = 0;
    virtual void setWeight(int weight) = 0;
    virtual Carvanta::Status::Code getStatusCode() = 0;
    virtual void setStatusCode(Carvanta::Status::Code code) = 0;
};
