#include "support/InPlace.h"

#include "lumivex/Base/Unit.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Interfaces/iUnaryOperation.h"

#include <gtest/gtest.h>

cv::Mat InPlace::filtered(iUnaryOperation& filter, const cv::Mat& input)
{
    ImgOpenCV image(input);
    filter.calculate(&image);
    EXPECT_EQ(filter.getUnit()->getStatus(), 0) << filter.getUnit()->getStatusMessage().toStdString();
    return *image.getData();
}
