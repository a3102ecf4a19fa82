/*
 * Moves points sideways onto one column, taken from the meat point if it was found and otherwise
 * from the fat point. With neither, nothing moves.
 */
#include "carvanta/CoreModels/AlignPoints.h"

#include "carvanta/CoreModels/FindPointData.h"
#include "carvanta/CoreModels/PointRecord.h"

AlignPoints::AlignPoints() = default;

AlignPoints::~AlignPoints() = default;

void AlignPoints::align(FindPointData* skin, FindPointData* fat, FindPointData* meat)
{
    if (meat != nullptr && PointRecord::isFound(meat->getPoint())) {
        // Meat at (320, 400) turns skin (310, 90) into (320, 90).
        const int column = meat->getPoint().x;
        skin->setPoint(cv::Point(column, skin->getPoint().y));
        fat->setPoint(cv::Point(column, fat->getPoint().y));
    } else if (fat->getPoint().x != -1) {
        skin->setPoint(cv::Point(fat->getPoint().x, skin->getPoint().y));
    }
}
