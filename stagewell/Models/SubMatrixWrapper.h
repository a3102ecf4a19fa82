#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Operations/iSubMatrix.h"
#include "stagewell/Models/UnitWrapper.h"
#include "stagewell/StagewellExport.h"

#include <QString>

// Cuts a region out of the image under inKey and stores the cut-out under
// outKey. The region is the rectangle under rectKey when that key has two or
// more characters, else the two corner points under topLeftKey and
// rightBottomKey.
class STAGEWELL_EXPORT SubMatrixWrapper : public UnitWrapper<iSubMatrix>
{
    INSTANCE_COUNTED

public:
    // Corner form with the default keys.
    explicit SubMatrixWrapper(iSubMatrix* unit);
    // Corner form; an empty key is replaced by its default.
    SubMatrixWrapper(iSubMatrix* unit, QString inKey, QString topLeftKey, QString rightBottomKey, QString outKey);
    // Rectangle form; an empty key is replaced by its default.
    SubMatrixWrapper(iSubMatrix* unit, QString inKey, QString rectKey, QString outKey);
    ~SubMatrixWrapper() override;

    void init();

protected:
    void unitBody() override;

private:
    SubMatrixWrapper(iSubMatrix* unit, QString inKey, QString topLeftKey, QString rightBottomKey, QString outKey,
                     QString rectKey);

    bool usesRectangle() const;
    void cutRectangle(ImgOpenCV* image);
    void cutCorners(ImgOpenCV* image);

    QString inKey;
    QString topLeftKey;
    QString rightBottomKey;
    QString outKey;
    QString rectKey;
};
