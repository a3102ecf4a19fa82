/*
 * Stores the matches by value, so later changes to a caller's vector do not reach them.
 */
#include "lumivex/Data/MatchOpenCV.h"

MatchOpenCV::MatchOpenCV() = default;

MatchOpenCV::~MatchOpenCV() = default;

std::vector<cv::DMatch> MatchOpenCV::getMatch()
{
    return matches;
}

void MatchOpenCV::setMatch(std::vector<cv::DMatch> matches)
{
    this->matches = matches;
}
