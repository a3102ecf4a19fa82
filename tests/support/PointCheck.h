#pragma once

#include "carvanta/CoreModels/RecognizedPoint.h"

#include <gtest/gtest.h>

// The check of a point of the application's image result, for the tests of
// carvanta (a header alone, so that the other test programs need not link
// the application).
namespace PointCheck
{
inline void expectPoint(const RecognizedPoint& p, double x, double y, int confidence)
{
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
    EXPECT_EQ(p.confidence, confidence);
}
}
