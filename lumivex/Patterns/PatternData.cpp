/*
 * Turns a measured difference into a verdict against the entry's limit.
 */
#include "lumivex/Patterns/PatternData.h"

PatternData::PatternData() : limit(0.0), similarity(0.0), similar(false) {}

PatternData::~PatternData() = default;

void PatternData::setLimit(double limit)
{
    this->limit = limit;
}

double PatternData::getLimit()
{
    return limit;
}

double PatternData::getSimilarity()
{
    return similarity;
}

bool PatternData::isSimilar()
{
    return similar;
}

void PatternData::setSimilarity(double value)
{
    similarity = value;
    // Decided only here, so a limit set later counts from the next measurement.
    similar = limit >= value;
}
