/*
 * Splits a three-channel image into three images the unit keeps, with calculate as a second
 * entrance to splitImage.
 */
#include "lumivex/Operations/Split.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Validators/ImageValidator.h"

#include <opencv2/core.hpp>

#include <vector>

Split::Split() : UnitFrame(UNIT_CONSTRUCT_STRING) {}

Split::~Split() = default;

void Split::splitImage(ImgOpenCV* input, ImgOpenCV** output1, ImgOpenCV** output2, ImgOpenCV** output3)
{
    // Exactly three channels are required because the loop below reads one plane for each of the
    // three results; cv::split makes one per channel.
    if (!ImageValidator(input, this, "input").notNull().hasChannels(3).isValid()) {
        return;
    }
    std::vector<cv::Mat> planes;
    cv::split(*input->getDataConst(), planes);
    for (std::size_t i = 0; i < results.size(); ++i) {
        results[i]->setImg(planes[i]);
    }
    *output1 = results[0].get();
    *output2 = results[1].get();
    *output3 = results[2].get();
}

void Split::calculate(ImgOpenCV* input, ImgOpenCV** output1, ImgOpenCV** output2, ImgOpenCV** output3)
{
    splitImage(input, output1, output2, output3);
}
