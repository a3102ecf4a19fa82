#pragma once

#include "carvanta/CarvantaExport.h"
#include "carvanta/CoreModels/iImageOutput.h"

// The stored result of one image. Not counted: hosts see it only as a copy
// in their own record.
class CARVANTA_EXPORT ImageOutput : public iImageOutput
{
public:
    ImageOutput();
    // A deep copy of any implementation, read through its interface.
    explicit ImageOutput(iImageOutput* other);
    ~ImageOutput() override;

    void setPath(QString path) override;
    QString getPath() override;
    void setPoint1(RecognizedPoint p) override;
    RecognizedPoint getPoint1() override;
    void setPoint2(RecognizedPoint p) override;
    RecognizedPoint getPoint2() override;
    void setPoint3(RecognizedPoint p) override;
    RecognizedPoint getPoint3() override;
    int getId() override;
    void setId(int id) override;
    int getWeight() override;
    void setWeight(int weight) override;
    Carvanta::Status::Code getStatusCode() override;
    void setStatusCode(Carvanta::Status::Code code) override;

private:
    QString path;
    RecognizedPoint point1;
    RecognizedPoint point2;
    RecognizedPoint point3;
    int id;
    int weight;
    Carvanta::Status::Code statusCode;
};
