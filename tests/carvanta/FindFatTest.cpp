#include "carvanta/CoreModels/FindFat.h"
#include "carvanta/CoreModels/FindPointData.h"
#include "lumivex/Data/ImgOpenCV.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <ostream>
#include <vector>

// Edge images of 300 columns and 400 rows: the band ends at row
// cvRound(0.325 * 400) = 130; layers must be wider than cvRound(0.35 * 300)
// = 105 in every search and wider than cvRound(0.5 * 300) = 150 in a joined
// one. The drawn line covers rows 0 to 4 and the search clears row 0, so the
// line's box starts at row 1: layer distances are counted from there.
namespace
{
using Layer = FindFat::Layer;
using Layers = FindFat::Layers;

const cv::Rect drawnLine(1, 1, 298, 4);

cv::Mat blank()
{
    return cv::Mat::zeros(400, 300, CV_8UC1);
}

cv::Mat withBands(const std::vector<cv::Rect>& bands)
{
    cv::Mat image = blank();
    for (const cv::Rect& band : bands) {
        image(band).setTo(255);
    }
    return image;
}

// A layer as the corners of a box 3 rows high.
Layer layerAt(int x, int top, int width)
{
    return {{x, top}, {x, top + 2}, {x + width - 1, top + 2}, {x + width - 1, top}};
}

FindPointData* findIn(FindFat& finder, const cv::Mat& edges)
{
    ImgOpenCV image(edges);
    const cv::Mat before = edges.clone();
    FindPointData* data = finder.findPoint(&image);
    EXPECT_EQ(cv::norm(*image.getData(), before, cv::NORM_INF), 0);
    return data;
}
}

TEST(FindFat, OneLayerGivesTheTopCentreOfAThinBandThroughIt)
{
    // fullCount 2; the start row 98 finds both layers again, so the band
    // starts at 100. The layer's box (10, 100, 280, 5) has its middle row at
    // 100 + cvRound(2.5) = 102.
    FindFat finder;
    FindPointData* data = findIn(finder, withBands({{10, 100, 280, 5}}));
    EXPECT_EQ(data->getPoint(), cv::Point(150, 101));
    ASSERT_EQ(data->getAllData()->size(), 1u);
    EXPECT_EQ(*data->getFirstData(), (Layer{{10, 101}, {10, 103}, {290, 103}, {290, 101}}));
    EXPECT_EQ(finder.getStatus(), 0);
}

TEST(FindFat, TwoLayersGiveTheTopCentreOfTheChosenEdgePiece)
{
    // Tops 10 and 25 rows below the line: P = 10 <= Q = 15 <= 24 chooses
    // the lower layer.
    FindFat finder;
    FindPointData* data = findIn(finder, withBands({{10, 11, 280, 3}, {10, 26, 280, 3}}));
    EXPECT_EQ(data->getPoint(), cv::Point(150, 26));
    EXPECT_EQ(cv::boundingRect(*data->getFirstData()), cv::Rect(10, 26, 280, 3));
}

TEST(FindFat, BandStartsBelowALayerThatOnlyAJoinedSearchSees)
{
    // Two 80-column pieces in rows 30..32 count only when joined (170 wide),
    // so the plain search starts the band at 60 - 2 = 58. It moves up 2 rows
    // at a time until it finds three layers again at row 30, and the final
    // band starts at 32, where the pieces are one row high and drop out: one
    // layer is left, the one in rows 60..62 (middle row 60 + cvRound(1.5)).
    FindFat finder;
    const cv::Mat edges = withBands({{20, 30, 80, 3}, {110, 30, 80, 3}, {50, 60, 200, 3}});
    Layers layers;
    Layers wide;
    finder.getContours(edges, layers, wide);
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(cv::boundingRect(layers[0]), cv::Rect(50, 60, 200, 3));
    EXPECT_EQ(findIn(finder, edges)->getPoint(), cv::Point(150, 61));
}

TEST(FindFat, EdgesOutsideTheBandFindNothingAndKeepTheLastContour)
{
    FindFat finder;
    const Layer chosen = *findIn(finder, withBands({{10, 100, 280, 5}}))->getFirstData();

    FindPointData* data = findIn(finder, withBands({{10, 0, 280, 8}, {10, 130, 280, 20}}));
    EXPECT_EQ(data->getPoint(), cv::Point(-1, -1));
    ASSERT_EQ(data->getAllData()->size(), 1u);
    EXPECT_EQ(*data->getFirstData(), chosen);

    Layers layers{layerAt(0, 50, 10)};
    Layers wide{layerAt(0, 60, 10)};
    finder.getContours(withBands({{10, 0, 280, 8}}), layers, wide);
    EXPECT_EQ(cv::boundingRect(layers[0]).y, 50);
    EXPECT_EQ(cv::boundingRect(wide[0]).y, 60);
}

namespace
{
struct WidthCase
{
    const char* title;
    std::vector<cv::Rect> bands;
    size_t plainLayers;
    size_t joinedLayers;

    friend void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.title; }
};

class FatLayerSearch : public testing::TestWithParam<WidthCase>
{
};
}

TEST_P(FatLayerSearch, CountsLayersByWidthWithAndWithoutJoining)
{
    const WidthCase& c = GetParam();
    FindFat finder;
    Layers plain;
    finder.getContoursIteration(withBands(c.bands), 0, plain, true, false);
    Layers joined;
    finder.getContoursIteration(withBands(c.bands), 0, joined, true, true);
    EXPECT_EQ(plain.size(), c.plainLayers);
    ASSERT_EQ(joined.size(), c.joinedLayers);
    EXPECT_EQ(cv::boundingRect(joined.back()), drawnLine);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, FatLayerSearch,
    testing::Values(WidthCase{"100 wide: never a layer", {{20, 50, 100, 3}}, 1, 1},
                    WidthCase{"120 wide: only without joining", {{20, 50, 120, 3}}, 2, 1},
                    WidthCase{"160 wide: always", {{20, 50, 160, 3}}, 2, 2},
                    WidthCase{"two rows high: never", {{20, 50, 200, 2}}, 1, 1},
                    WidthCase{"two 120-wide pieces 20 apart", {{20, 50, 120, 3}, {160, 50, 120, 3}}, 3, 2},
                    WidthCase{"pieces 9 rows apart stay apart", {{20, 50, 120, 3}, {160, 59, 120, 3}}, 3, 1},
                    WidthCase{"rows 5 to 8 are cleared", {{20, 5, 200, 4}}, 1, 1}));

TEST(FindFat, JoinedPiecesFormOneLayerAcrossTheGap)
{
    Layers joined;
    FindFat().getContoursIteration(withBands({{20, 50, 120, 3}, {160, 50, 120, 3}}), 0, joined, true, true);
    ASSERT_EQ(joined.size(), 2u);
    EXPECT_EQ(cv::boundingRect(joined[0]), cv::Rect(20, 50, 260, 3));
}

TEST(FindFat, BandFromARowKeepsOnlyTheRowsBelowIt)
{
    Layers layers;
    FindFat().getContoursIteration(withBands({{20, 40, 200, 3}, {20, 80, 200, 3}}), 41, layers, true, true);
    // The upper layer keeps two rows: not higher than 2.
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(cv::boundingRect(layers[0]), cv::Rect(20, 80, 200, 3));
    // A band starting at or below its end holds only the line.
    FindFat().getContoursIteration(withBands({{20, 80, 200, 3}}), 130, layers, true, true);
    EXPECT_EQ(layers.size(), 1u);
}

namespace
{
// Real layer tops as distances below the line's top, highest first; all
// layers 200 wide unless the case makes one of them wider than 240.
struct ChoiceCase
{
    const char* title;
    std::vector<int> distances;
    int wideIndex; // index into distances of the one layer 260 wide, or -1
    int expected;

    friend void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.title; }
};

class FatLayerChoice : public testing::TestWithParam<ChoiceCase>
{
};

// The layer list as the search gives it: lowest first, the line last.
Layers layersBelowTheLine(const ChoiceCase& c)
{
    Layers layers;
    for (int i = static_cast<int>(c.distances.size()) - 1; i >= 0; --i) {
        layers.push_back(layerAt(20, drawnLine.y + c.distances[i], i == c.wideIndex ? 260 : 200));
    }
    layers.push_back(layerAt(drawnLine.x, drawnLine.y, drawnLine.width));
    return layers;
}
}

TEST_P(FatLayerChoice, FollowsTheGapRules)
{
    const ChoiceCase& c = GetParam();
    FindFat finder;
    const Layers layers = layersBelowTheLine(c);
    Layers wide;
    for (const Layer& layer : layers) {
        if (cv::boundingRect(layer).width > 240) {
            wide.push_back(layer);
        }
    }
    EXPECT_EQ(finder.analyzeLayers(layers, wide), c.expected);
    if (c.wideIndex == -1) {
        EXPECT_EQ(finder.chooseFromLayers(layers), c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, FatLayerChoice,
    testing::Values(ChoiceCase{"3: 10 and 25, second gap small", {10, 25}, -1, 0},
                    ChoiceCase{"3: 30 and 40, first gap larger", {30, 40}, -1, 1},
                    ChoiceCase{"3: 10 and 40, second gap over 24", {10, 40}, -1, 1},
                    ChoiceCase{"3: 10 and 34, second gap 24", {10, 34}, -1, 0},
                    ChoiceCase{"4: 30, 40, 45: first gap over 24", {30, 40, 45}, -1, 2},
                    ChoiceCase{"4: 10, 15, 40: second gap not larger than third", {10, 15, 40}, -1, 2},
                    ChoiceCase{"4: 10, 30, 32: first gap not larger than second", {10, 30, 32}, -1, 1},
                    ChoiceCase{"4: 10, 12, 13: second gap larger than third", {10, 12, 13}, -1, 1},
                    ChoiceCase{"5: 30, 40, 45, 90: only the top three gaps count", {30, 40, 45, 90}, -1, 3},
                    ChoiceCase{"3: the highest layer is the one wide one", {10, 25}, 0, 1},
                    ChoiceCase{"3: the lower layer is the one wide one", {10, 25}, 1, 0}));

TEST(FindFat, FewerThanThreeLayersChooseTheHighestRealLayer)
{
    FindFat finder;
    EXPECT_EQ(finder.chooseFromLayers({layerAt(20, 50, 200), layerAt(1, 1, 298)}), 0);
    EXPECT_EQ(finder.chooseFromLayers({layerAt(1, 1, 298)}), -1);
    EXPECT_EQ(finder.chooseFromLayers({}), -1);
    EXPECT_EQ(finder.analyzeLayers({layerAt(20, 50, 200), layerAt(1, 1, 298)}, {}), 0);
}
