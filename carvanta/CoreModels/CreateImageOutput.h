#pragma once

#include "carvanta/CarvantaExport.h"
#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/OwnedResult.h"
#include "lumivex/Base/Unit.h"

#include <opencv2/core/types.hpp>

class ImageOutput;
class RecognitionInput;

// The result of one image from the points found in its measured area: the
// image's path and the skin, fat and meat points moved into the full image,
// confidence 100 when found and 0 when not.
class CARVANTA_EXPORT CreateImageOutput : public Unit
{
    INSTANCE_COUNTED

public:
    CreateImageOutput();
    ~CreateImageOutput() override;

    // The unit's own result, refilled by every call; identifier, weight and
    // status code keep what they held. An image number other than 1 or 2 is
    // logged and read as 2. A point with x or y of -1 was not found and is
    // kept as given.
    ImageOutput* fillOutput(RecognitionInput* input, int imgNum, cv::Point offset, cv::Point skin, cv::Point fat,
                            cv::Point meat);

private:
    OwnedResult<ImageOutput> result;
};
