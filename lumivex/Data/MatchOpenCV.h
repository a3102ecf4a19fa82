#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"

#include <opencv2/core/types.hpp>

#include <vector>

// The matches between two sets of key points, carried from a matcher to the
// units that filter or draw them. Handed out and taken in by copy.
class LUMIVEX_EXPORT MatchOpenCV
{
    INSTANCE_COUNTED

public:
    MatchOpenCV();
    virtual ~MatchOpenCV();

    std::vector<cv::DMatch> getMatch();
    void setMatch(std::vector<cv::DMatch> matches);

private:
    std::vector<cv::DMatch> matches;
};
