#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Filters/InPlaceFilter.h"
#include "lumivex/LumivexExport.h"

// Reduces every channel of an 8-bit image to a few grey levels through one
// 256-entry look-up table. The count is checked whenever it is set.
class LUMIVEX_EXPORT Posterize : public InPlaceFilter
{
    INSTANCE_COUNTED

public:
    explicit Posterize(int levels);
    ~Posterize() override;

    // A count outside 1 to 255 is stored, sets status 1 and is refused by
    // every call until a valid one replaces it; a valid count does not clear
    // the status.
    void setLevels(int levels);
    int levels() const;

protected:
    cv::Mat filter(ImgOpenCV* input) override;
    QString describeOperation() const override;

private:
    cv::Mat table() const;

    int levelCount;
};
