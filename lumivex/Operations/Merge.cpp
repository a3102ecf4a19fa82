#include "lumivex/Operations/Merge.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Validators/ImageValidator.h"

#include <opencv2/core.hpp>

#include <vector>

Merge::Merge() : UnitFrame(UNIT_CONSTRUCT_STRING) {}

Merge::~Merge() = default;

bool Merge::matchesFirst(ImgOpenCV* channel, const QString& name, ImgOpenCV* channel1)
{
    // OpenCV merges planes of one depth only and throws on mixed ones; the
    // planes are one-channel here, so the same type is the same depth.
    return ImageValidator(channel, this, name)
        .notNull()
        .oneChannel()
        .sameRowsCols(channel1, "channel1")
        .sameType(channel1, "channel1")
        .isValid();
}

ImgOpenCV* Merge::mergeImages(ImgOpenCV* channel1, ImgOpenCV* channel2, ImgOpenCV* channel3)
{
    if (!ImageValidator(channel1, this, "channel1").notNull().oneChannel().isValid() ||
        !matchesFirst(channel2, "channel2", channel1) || !matchesFirst(channel3, "channel3", channel1)) {
        return nullptr;
    }
    const std::vector<cv::Mat> planes{*channel1->getDataConst(), *channel2->getDataConst(),
                                      *channel3->getDataConst()};
    cv::merge(planes, *result->getData());
    return result.get();
}

ImgOpenCV* Merge::calculate(ImgOpenCV* channel1, ImgOpenCV* channel2, ImgOpenCV* channel3)
{
    return mergeImages(channel1, channel2, channel3);
}
