#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/TypeName.h"
#include "lumivex/Base/UnitStatus.h"
#include "lumivex/Base/iUnit.h"
#include "lumivex/LumivexExport.h"

#include <QString>

// Base of every image-processing unit: a name, a status and a message.
// Units report failures only through their status.
class LUMIVEX_EXPORT Unit : public iUnit
{
    INSTANCE_COUNTED

public:
    explicit Unit(QString name = "UNDEFINED location(use macro UNIT_CONSTRUCT_STRING)");
    ~Unit() override;

    int getStatus() const override;
    QString getStatusMessage() const override;
    void reset() override;
    // Stores name + ": " + text, then the code, whatever was there before.
    void setStatusMessage(int code, QString text) override;

private:
    int status;
    QString statusMessage;
    QString name;
};
