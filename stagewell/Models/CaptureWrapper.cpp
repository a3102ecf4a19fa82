/*
 * Pulls one frame per run from the capture unit and stores it in the Result, along with the
 * video's record if an infoKey was given. When no frame comes, nothing is stored, and the unit's
 * own status decides between an error and a stop.
 */
#include "stagewell/Models/CaptureWrapper.h"

#include "lumivex/Base/SourceLog.h"
#include "lumivex/Base/TypeName.h"
#include "lumivex/Base/Unit.h"
#include "lumivex/Capture/CaptureFromVideo.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "stagewell/Base/StagewellLogSites.h"

// The base starts with no unit and a placeholder ID; init sets both.
CaptureWrapper::CaptureWrapper(iCapture* captureUnit, QString imageKey, QString infoKey)
    : UnitWrapper<iCapture>(nullptr, "anonymousWrapperId"), imageKey(imageKey), infoKey(infoKey)
{
    init(captureUnit);
}

CaptureWrapper::~CaptureWrapper() = default;

void CaptureWrapper::init(iCapture* captureUnit)
{
    setID("CaptureWrapper");
    unit = captureUnit;
}

void CaptureWrapper::unitBody()
{
    // The frame first, so a video's information describes the position after it.
    ImgOpenCV* frame = unit->getFrame();
    // Asked for before the frame is checked, so a source without a record logs its warning even in
    // a run that yields no frame.
    CaptureInfo* info = infoKey.isEmpty() ? nullptr : captureInfo();
    if (frame != nullptr) {
        storeToResult(imageKey, frame);
        if (info != nullptr) {
            storeToResult(infoKey, info);
        }
        return;
    }
    const Unit* source = unit->getUnit();
    if (source->getStatus() == UnitStatusError) {
        setErrorFromUnit(ResultStatusError, source);
    } else {
        setResultStatus(ResultStatusStopped, createStopMsg(source->getStatusMessage()));
    }
}

CaptureInfo* CaptureWrapper::captureInfo()
{
    if (auto* video = dynamic_cast<CaptureFromVideo*>(unit)) {
        return video->getInfo();
    }
    SourceLog::write(LogLevel::Warning, StagewellLogSites::captureInfoMissing, TypeName::ofObject(*this),
                     "Capture info could be taken only from CaptureFromVideo unit.");
    return nullptr;
}
