#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/OwnedResult.h"
#include "lumivex/Base/UnitFrame.h"
#include "lumivex/Capture/iCapture.h"
#include "lumivex/LumivexExport.h"

#include <QString>

#include <opencv2/core/mat.hpp>

// What every frame source shares: the owned frame that getFrame hands out,
// the delivery of the next frame into it or into a caller's image, and the
// end-of-input status. A source supplies only readNext.
class LUMIVEX_EXPORT FrameSource : public UnitFrame<iCapture>
{
    INSTANCE_COUNTED

public:
    FrameSource(const FrameSource&) = delete;
    FrameSource& operator=(const FrameSource&) = delete;
    ~FrameSource() override;

    // The next frame in the source's own image, which keeps its address from
    // call to call; NULL when readNext found none.
    ImgOpenCV* getFrame() override;
    // The next frame deep-copied into target; false when readNext found none.
    // target is not tested.
    bool fillFrame(ImgOpenCV* target) override;

protected:
    // Which operation asked for the frame: a few sources read differently
    // for fillFrame.
    enum class ReadFor
    {
        GetFrame,
        FillFrame
    };

    explicit FrameSource(QString unitName);

    // Puts the next frame and its name into frame and name and returns true;
    // returns false with the status set when there is none.
    virtual bool readNext(ReadFor caller, cv::Mat& frame, QString& name) = 0;

    // Status 2: the source has no further frame.
    void setEndOfInput();

private:
    // Made at the first frame.
    OwnedResult<ImgOpenCV> frame;
};
