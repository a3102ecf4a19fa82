/*
 * Checks two steps that look for meat in the lower part of a grey image: MeatPrepocesor turns the
 * image into a black and white mask, and FindMeat picks one region of such a mask and returns a
 * point on its top edge. The two are tested apart, so FindMeat gets masks drawn by hand. Images
 * are built from plain rectangles, which lets levels, size limits and centres be worked out on
 * paper. Both units hold their result themselves and refill it on the next call.
 */
#include "carvanta/CoreModels/FindMeat.h"
#include "carvanta/CoreModels/FindPointData.h"
#include "carvanta/CoreModels/MeatPrepocesor.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "samples/CounterSnapshot.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <ostream>
#include <vector>

// 800 x 600 images: the lower part starts at row cvRound(0.45 * 600) = 270.
namespace
{
struct Block
{
    cv::Rect area;
    int grey;
};

// Paints in list order on black, so where blocks overlap the later one wins. Blocks must lie
// inside the size, as cv::Mat throws on a rectangle that sticks out.
cv::Mat imageOf(const std::vector<Block>& blocks, cv::Size size = cv::Size(800, 600))
{
    cv::Mat image = cv::Mat::zeros(size, CV_8UC1);
    for (const Block& block : blocks) {
        image(block.area).setTo(block.grey);
    }
    return image;
}

cv::Mat whiteIn(const std::vector<cv::Rect>& areas)
{
    std::vector<Block> blocks;
    for (const cv::Rect& area : areas) {
        blocks.push_back({area, 255});
    }
    return imageOf(blocks);
}

// The size and type checks come first because cv::norm throws on matrices that differ in either. A
// failing ASSERT leaves only this helper, and the calling test goes on.
void expectSame(const cv::Mat& actual, const cv::Mat& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    ASSERT_EQ(actual.type(), expected.type());
    EXPECT_EQ(cv::norm(actual, expected, cv::NORM_INF), 0);
}

// The three regions share one size, 150 x 50 = 7500 pixels, so a mean over them is the plain
// average of their greys. They lie below row 270 and pass the size limits of the mask, which
// leaves brightness as the only reason to drop one.
const cv::Rect regionA(100, 300, 150, 50);
const cv::Rect regionB(300, 300, 150, 50);
const cv::Rect regionC(500, 300, 150, 50);

struct LevelCase
{
    const char* title;
    std::vector<Block> blocks;
    int scale;
    std::vector<cv::Rect> kept;

    friend void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.title; }
};

class MeatLevel : public testing::TestWithParam<LevelCase>
{
};
}

// A pixel is kept when it is brighter than cvRound(scale% of the mean of
// the lower part's pixels above 40).
TEST_P(MeatLevel, KeepsTheRegionsBrighterThanTheScaledMean)
{
    const LevelCase& c = GetParam();
    ImgOpenCV image(imageOf(c.blocks));
    MeatPrepocesor unit;
    ImgOpenCV* mask = unit.compute(&image, c.scale);
    ASSERT_NE(mask, nullptr);
    expectSame(*mask->getData(), whiteIn(c.kept));
    EXPECT_EQ(unit.getStatus(), 0);
}

// At scale 133 the level is 199.5, rounded to 200, and a grey of 200 is not brighter than that; at
// 132 it is 198 and regionB stays. Counting the bright upper block would lift the mean to about
// 231 and the level to 115, and regionA at 100 would vanish. With nothing above 40 the result is
// still a mask, all black.
INSTANTIATE_TEST_SUITE_P(
    Scales, MeatLevel,
    testing::Values(
        // Mean of 100 and 200 over equal areas: 150; the 40s count for nothing.
        LevelCase{"scale 100: above 150", {{regionA, 100}, {regionB, 200}, {regionC, 40}}, 100, {regionB}},
        LevelCase{"scale 50: above 75", {{regionA, 100}, {regionB, 200}, {regionC, 40}}, 50, {regionA, regionB}},
        LevelCase{"scale 200: above 300", {{regionA, 100}, {regionB, 200}}, 200, {}},
        LevelCase{"scale 133: above 200", {{regionA, 100}, {regionB, 200}}, 133, {}},
        LevelCase{"scale 132: above 198", {{regionA, 100}, {regionB, 200}}, 132, {regionB}},
        // Mean 112.5 rounds to 112.
        LevelCase{"ties of the level go to even", {{regionA, 112}, {regionB, 113}}, 100, {regionB}},
        LevelCase{"the upper 45 % is ignored", {{{100, 100, 300, 169}, 250}, {regionA, 100}}, 50, {regionA}},
        LevelCase{"a region reaching up is cut at row 270", {{{100, 200, 300, 100}, 200}}, 90, {{100, 270, 300, 30}}},
        LevelCase{"nothing above 40", {{regionA, 40}, {regionB, 12}}, 50, {}}));

TEST(MeatPrepocesor, KeepsOnlyWideHighRegionsAndFillsThem)
{
    // Wider than cvRound(0.1 * 800) = 80 and higher than 10, both strictly.
    cv::Mat grey = imageOf({{{50, 300, 80, 40}, 200},
                            {{200, 300, 81, 11}, 200},
                            {{350, 300, 81, 10}, 200},
                            {{500, 300, 100, 40}, 200}});
    // The hole inside the fourth block must come back white. Its zeros are not above 40, so the
    // mean stays 200 and the level at scale 90 is 180.
    grey(cv::Rect(520, 310, 60, 20)).setTo(0);
    ImgOpenCV image(grey);
    MeatPrepocesor unit;
    expectSame(*unit.compute(&image, 90)->getData(), whiteIn({{200, 300, 81, 11}, {500, 300, 100, 40}}));
}

TEST(MeatPrepocesor, RefillsOneResultAndLeavesTheInputAlone)
{
    CounterSnapshot snapshot;
    auto* unit = new MeatPrepocesor;
    const cv::Mat grey = imageOf({{regionA, 100}, {regionB, 200}});
    ImgOpenCV image(grey);
    ImgOpenCV* first = unit->compute(&image, 100);
    // Scale 100 keeps only regionB and scale 50 keeps both, so reading through the first pointer
    // after this call shows the newer mask. A caller who needs the earlier mask has to clone it
    // first.
    EXPECT_EQ(unit->compute(&image, 50), first);
    expectSame(*first->getData(), whiteIn({regionA, regionB}));
    expectSame(*image.getData(), grey);
    delete unit;
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}

TEST(MeatPrepocesor, RefusesImagesThatAreNotOneEightBitChannel)
{
    const QString name = "UNDEFINED location(use macro UNIT_CONSTRUCT_STRING): ";
    MeatPrepocesor colour;
    ImgOpenCV colourImage(cv::Mat(600, 800, CV_8UC3, cv::Scalar(200, 200, 200)));
    EXPECT_EQ(colour.compute(&colourImage, 100), nullptr);
    EXPECT_EQ(colour.getStatus(), 1);
    EXPECT_EQ(colour.getStatusMessage(), name + "image has wrong type of image data(image has type=16 instedOf type = 0)");

    MeatPrepocesor empty;
    ImgOpenCV emptyImage;
    EXPECT_EQ(empty.compute(&emptyImage, 100), nullptr);
    EXPECT_EQ(empty.getStatusMessage(), name + "image has zero cols");

    // The unit works whatever its status: a good image is measured again.
    ImgOpenCV grey(imageOf({{regionB, 200}}));
    // No reset comes before this call, so the status is still 1 from the colour image. The level
    // is 180, and regionB returns whole with 7500 pixels.
    ASSERT_NE(colour.compute(&grey, 90), nullptr);
    EXPECT_EQ(cv::countNonZero(*colour.compute(&grey, 90)->getData()), regionB.area());
}

namespace
{
struct MeatCase
{
    const char* title;
    std::vector<cv::Rect> blocks;
    bool acceptSingle;
    cv::Point expected;

    friend void PrintTo(const MeatCase& c, std::ostream* os) { *os << c.title; }
};

class FindMeatPoint : public testing::TestWithParam<MeatCase>
{
};
}

// The band is 395..405; regions must be wider than cvRound(0.25 * 800) =
// 200 and higher than 4 after columns 0..14 and 785..799 are cut away.
TEST_P(FindMeatPoint, IsTheTopCentreOfTheLastRegionSpanningTheBand)
{
    const MeatCase& c = GetParam();
    const cv::Mat mask = whiteIn(c.blocks);
    ImgOpenCV image(mask);
    FindMeat finder(c.acceptSingle);
    FindPointData* data = finder.findPoint(&image);
    EXPECT_EQ(data->getPoint(), c.expected);
    expectSame(*image.getData(), mask);
    EXPECT_EQ(finder.getStatus(), 0);
}

// x is the left edge plus half the width. The accepted block of 301 columns loses columns 0..14,
// so it starts at 15 with a width of 286, giving 15 + 143 = 158. For 201 columns half is 100.5,
// rounded to 100, giving 400. The block from row 200 is cut at row 270, which becomes its top.
INSTANTIATE_TEST_SUITE_P(
    Masks, FindMeatPoint,
    testing::Values(MeatCase{"block spanning the band", {{100, 400, 600, 51}}, false, {400, 400}},
                    MeatCase{"two spanning blocks: the upper one", {{100, 400, 600, 51}, {100, 300, 600, 21}}, false,
                             {400, 300}},
                    MeatCase{"single block left of the band, accepted", {{0, 400, 301, 51}}, true, {158, 400}},
                    MeatCase{"single block left of the band, refused", {{0, 400, 301, 51}}, false, {-1, -1}},
                    MeatCase{"two blocks left of the band", {{0, 400, 301, 51}, {0, 300, 301, 21}}, true, {-1, -1}},
                    MeatCase{"spanning block 200 wide", {{300, 400, 200, 51}}, true, {-1, -1}},
                    MeatCase{"spanning block 201 wide: half width to even", {{300, 400, 201, 51}}, true, {400, 400}},
                    MeatCase{"four rows high", {{100, 400, 600, 4}}, true, {-1, -1}},
                    MeatCase{"five rows high", {{100, 400, 600, 5}}, true, {400, 400}},
                    MeatCase{"full width: side margins cut", {{0, 400, 800, 51}}, false, {400, 400}},
                    MeatCase{"block in the upper part", {{100, 100, 600, 51}}, true, {-1, -1}},
                    MeatCase{"block reaching up into the upper part", {{100, 200, 600, 151}}, false, {400, 270}},
                    MeatCase{"black mask", {}, true, {-1, -1}}));

TEST(FindMeat, ChosenLayerIsHeldAndKeptWhenNothingIsFound)
{
    FindMeat finder(false);
    ImgOpenCV good(whiteIn({{100, 400, 600, 51}}));
    FindPointData* data = finder.findPoint(&good);
    ASSERT_EQ(data->getAllData()->size(), 1u);
    // The contour is held in full-image rows: 400, not the 130 it has within the lower part.
    EXPECT_EQ(cv::boundingRect(*data->getFirstData()), cv::Rect(100, 400, 600, 51));
    const std::vector<cv::Point> layer = *data->getFirstData();

    ImgOpenCV black(whiteIn({}));
    EXPECT_EQ(finder.findPoint(&black), data);
    EXPECT_EQ(data->getPoint(), cv::Point(-1, -1));
    ASSERT_EQ(data->getAllData()->size(), 1u);
    EXPECT_EQ(*data->getFirstData(), layer);
}

TEST(FindMeat, KeepsTheBandOfItsFirstImage)
{
    // A block spanning the band of a 400-column image (195..205), but not
    // the band 395..405 fixed by an 800-column image before it.
    ImgOpenCV narrow(imageOf({{{100, 400, 200, 51}, 255}}, cv::Size(400, 600)));
    FindMeat fresh(false);
    EXPECT_EQ(fresh.findPoint(&narrow)->getPoint(), cv::Point(200, 400));

    // Refusing single regions matters here: with true, the narrow block would be accepted as the
    // only one, and the band kept from the wide image would not show.
    FindMeat used(false);
    ImgOpenCV wide(whiteIn({{100, 400, 600, 51}}));
    EXPECT_EQ(used.findPoint(&wide)->getPoint(), cv::Point(400, 400));
    EXPECT_EQ(used.findPoint(&narrow)->getPoint(), cv::Point(-1, -1));
}

TEST(FindMeat, ChoosesTheLastSpanningContourOrASingleOne)
{
    FindMeat single(true);
    ImgOpenCV wide(whiteIn({{100, 400, 600, 51}}));
    // chooseMeatLayer compares with the band that findPoint sets, so one search has to run first.
    single.findPoint(&wide);
    const std::vector<cv::Point> left = {{10, 10}, {300, 10}};
    const std::vector<cv::Point> spanning = {{390, 20}, {410, 20}};
    const std::vector<cv::Point> alsoSpanning = {{395, 30}, {405, 30}};
    // left comes last but ends at column 300, short of the band, so the choice falls on the last
    // contour that does span it.
    EXPECT_EQ(single.chooseMeatLayer({alsoSpanning, spanning, left}), spanning);
    EXPECT_EQ(single.chooseMeatLayer({left}), left);
    EXPECT_TRUE(single.chooseMeatLayer({left, left}).empty());
    EXPECT_TRUE(single.chooseMeatLayer({}).empty());

    FindMeat refusing(false);
    refusing.findPoint(&wide);
    EXPECT_TRUE(refusing.chooseMeatLayer({left}).empty());
}
