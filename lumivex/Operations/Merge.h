#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/OwnedResult.h"
#include "lumivex/Base/UnitFrame.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Operations/iMerge.h"

class ImgOpenCV;

// Joins three one-channel images of one size and depth into the channels
// 0, 1 and 2 of one image that the unit owns.
class LUMIVEX_EXPORT Merge : public UnitFrame<iMerge>
{
    INSTANCE_COUNTED

public:
    Merge();
    ~Merge() override;

    ImgOpenCV* mergeImages(ImgOpenCV* channel1, ImgOpenCV* channel2, ImgOpenCV* channel3) override;
    ImgOpenCV* calculate(ImgOpenCV* channel1, ImgOpenCV* channel2, ImgOpenCV* channel3) override;

private:
    // A plane after the first: one channel of the first plane's size and depth.
    bool matchesFirst(ImgOpenCV* channel, const QString& name, ImgOpenCV* channel1);

    OwnedResult<ImgOpenCV> result;
};
