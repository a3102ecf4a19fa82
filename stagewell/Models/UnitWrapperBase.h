#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Base/WrapperBase.h"
#include "stagewell/StagewellExport.h"

#include <QString>

#include <cstddef>

class ImgOpenCV;
class iUnit;
class iUnitController;

// What the body of every unit step shares: the refusal of a missing unit or
// operation, optional reads, the status test after the reads, the usual
// mapping of the unit's status into the Result, and the store of the unit's
// output. A body reads its inputs with getPortData / getOptionalPortData,
// returns unless statusIsClear(), calls its unit and hands the output to
// storeUnlessUnitFailed. Without an attached Result the helpers read nothing,
// store nothing and report nothing.
class STAGEWELL_EXPORT UnitWrapperBase : public WrapperBase
{
    INSTANCE_COUNTED

public:
    ~UnitWrapperBase() override;

protected:
    // The texts for a missing unit or operation, as the steps spell them.
    static const char* const missingOperationArithemtic;
    static const char* const missingOperationArithmetic;

    explicit UnitWrapperBase(QString id = "anonymousWrapperId");

    // True, after status 1 with createError(text), when the part is missing.
    bool refuseMissing(const void* part, const QString& text);

    // An optional input: read as required when its key is set, not read at
    // all (and NULL) when the key is empty.
    template <class T>
    T* getOptionalPortData(const QString& key)
    {
        return key.isEmpty() ? nullptr : getPortData<T>(key, true);
    }

    // The reads of a step over images: each key read in order as a required
    // image into the slot of the same place, the later keys also after a
    // failure. True when the status is still clear after all of them.
    template <std::size_t N>
    bool readImages(const QString (&keys)[N], ImgOpenCV* (&images)[N])
    {
        for (std::size_t i = 0; i < N; ++i) {
            images[i] = getPortData<ImgOpenCV>(keys[i], true);
        }
        return statusIsClear();
    }

    // A key argument that a constructor replaces by its default when empty.
    static QString keyOrDefault(const QString& key, const QString& defaultKey);

    // True while the Result's status flag is 0. Asked after all reads, so a
    // failed read keeps the unit from being called.
    bool statusIsClear();

    // Unit status 1 becomes status flag 1 with createError of the unit's
    // message; true then. Any other status (0, or 2) counts as success.
    bool mapUnitFailure(iUnitController* operation);
    // The stricter mapping of steps that pass any non-zero unit status on:
    // that status becomes the flag as it is, with createError of the unit's
    // message; true then.
    bool mapNonZeroStatus(const iUnit* unit);

    // The usual mapping, then, unless the unit failed, the unit's own result
    // stored under key: NULL included, and never copied or owned by the step.
    void storeUnlessUnitFailed(iUnitController* operation, const QString& key, void* result);

    void storeToResult(const QString& key, void* pointer);
    void setResultStatus(int flag, const QString& message);
    // The flag with createError of the unit's message.
    void setErrorFromUnit(int flag, const iUnit* unit);
};
