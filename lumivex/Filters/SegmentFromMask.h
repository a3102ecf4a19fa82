#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/OwnedResult.h"
#include "lumivex/Base/UnitFrame.h"
#include "lumivex/Data/ImgSegment.h"
#include "lumivex/Interfaces/iUnaryOperationG.h"
#include "lumivex/LumivexExport.h"

#include <QString>

// Cuts the largest blob out of a binary mask: the blob and all inside its
// outer outline filled with 255 in an image the size of its box, placed by
// its offset in the mask. The unit owns the segment and replaces it at
// every call; a mask without blobs gives an empty segment at (0, 0). The
// caller's mask is left as it was. A missing mask, or one that is not 8-bit
// one-channel, gives NULL with status 1; it works whatever its status.
class LUMIVEX_EXPORT SegmentFromMask : public UnitFrame<iUnaryOperationG<ImgOpenCV, ImgSegment>>
{
    INSTANCE_COUNTED

public:
    explicit SegmentFromMask(QString name);
    ~SegmentFromMask() override;

    ImgSegment* calculate(ImgOpenCV* mask) override;

private:
    bool maskPasses(ImgOpenCV* mask);

    OwnedResult<ImgSegment> segment;
    QString segmentName;
};
