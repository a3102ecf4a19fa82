#include "carvanta/CoreModels/AlignPoints.h"
#include "carvanta/CoreModels/BorderCorrectorTop.h"
#include "carvanta/CoreModels/CheckImage.h"
#include "carvanta/CoreModels/CompueSuccessRate.h"
#include "carvanta/CoreModels/CreateImageOutput.h"
#include "carvanta/CoreModels/EnhancePoint.h"
#include "carvanta/CoreModels/FindFat.h"
#include "carvanta/CoreModels/FindMeat.h"
#include "carvanta/CoreModels/FindPointData.h"
#include "carvanta/CoreModels/FindRectangle.h"
#include "carvanta/CoreModels/FindSkin.h"
#include "carvanta/CoreModels/ImageOutput.h"
#include "carvanta/CoreModels/JoinEdge.h"
#include "carvanta/CoreModels/MaskCreator.h"
#include "carvanta/CoreModels/MeatPrepocesor.h"
#include "carvanta/CoreModels/MetadataProcessor.h"
#include "carvanta/CoreModels/RecognitionInput.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Edges/Canny.h"
#include "lumivex/Filters/Dilate.h"
#include "lumivex/Filters/Erode.h"
#include "lumivex/Filters/GaussianBlur.h"
#include "lumivex/Filters/Threshold.h"
#include "lumivex/Operations/BitwiseOperation.h"
#include "lumivex/Operations/CreateBound.h"
#include "lumivex/Operations/SubMatrix.h"
#include "lumivex/Operations/Subtract.h"
#include "samples/CounterSnapshot.h"
#include "samples/LayeredImageMaker.h"
#include "samples/TempDir.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <functional>
#include <ostream>
#include <vector>

namespace
{
bool found(cv::Point p)
{
    return p.x != -1 && p.y != -1;
}

// A loop's search value and the value of its first find, kept as the
// analysis keeps them: the first find copies the value once, a pass
// without a find allows the next find to copy it again.
struct SearchValue
{
    int value;
    int first;
    bool armed = true;

    explicit SearchValue(int start) : value(start), first(start) {}

    void passEnded(cv::Point point)
    {
        if (!found(point)) {
            armed = true;
        } else if (armed) {
            first = value;
            armed = false;
        }
    }
};

// The units of one image's measuring, held directly and chained as the
// analysis chains them for an image whose fourth setting value is 100.
class MeasuringChain
{
public:
    // The image number decides whether the meat is searched (image 2).
    ImageOutput* measure(const cv::Mat& grey, int imageNumber)
    {
        ImgOpenCV input(grey);
        cv::Rect_<int> area = LayeredImageMaker::measuredArea;
        ImgOpenCV* mask = maskCreator.calculate(&input, &area);
        ImgOpenCV* guess = masking.calculate(&input, mask);
        ImgOpenCV guessWhite(*guess->getData());
        binary.calculate(&guessWhite);
        cv::Rect_<int>* rect = bound.calculate(rectangle.calculate(&guessWhite));
        cutOut = subMatrix.calculate(guess, rect);
        const cv::Point offset = *corner.calculate(rect);

        findSkinAndFat();
        FindPointData* meat = nullptr;
        if (imageNumber == 2) {
            meat = findMeat();
            refine.enhance(meat, cutOut, 2);
            align.align(skin, fat, meat);
        } else {
            align.align(skin, fat, nullptr);
        }
        refine.enhance(fat, cutOut, 2);

        paths.setPath1("image1.png");
        paths.setPath2("image2.png");
        ImageOutput* output = createOutput.fillOutput(&paths, imageNumber, offset, skin->getPoint(),
                                                      fat->getPoint(), meat ? meat->getPoint() : cv::Point(-1, -1));
        if (imageNumber == 2) {
            successRate.compute(output, threshold.first, threshold.value, scale.first, scale.value);
        } else {
            successRate.compute(output, threshold.first, threshold.value, 0, 0);
        }
        return output;
    }

    // Every unit of the chain, for the status check.
    std::vector<Unit*> units()
    {
        return {&maskCreator, &masking, &binary,   &rectangle, &bound,   &subMatrix,  &corner,     &large,
                &small,       &subtract, &canny,   &joinEdge,  &skinFinder, &fatFinder, &preprocessor, &dilate,
                &erode,       &meatA,   &meatB,    &enhanceA,  &enhanceB, &refine,     &align,      &createOutput,
                &successRate};
    }

    SearchValue threshold{34};
    SearchValue scale{200};

private:
    // Lowers the Canny threshold by 2 while no fat point is found, down to 2.
    void findSkinAndFat()
    {
        while (true) {
            ImgOpenCV largeBlur(*cutOut->getData());
            large.calculate(&largeBlur);
            ImgOpenCV smallBlur(*cutOut->getData());
            small.calculate(&smallBlur);
            ImgOpenCV* difference = subtract.calculate(&smallBlur, &largeBlur);
            canny.setThreshold(threshold.value);
            ImgOpenCV joined(*canny.getEdges(difference, nullptr)->getData());
            joinEdge.calculate(&joined);
            skin = skinFinder.findPoint(&joined);
            fat = fatFinder.findPoint(&joined);
            threshold.passEnded(fat->getPoint());
            if (found(fat->getPoint()) || threshold.value <= 2) {
                return;
            }
            threshold.value -= 2;
        }
    }

    // One pass of a meat list at the current scale.
    FindPointData* meatPass(FindMeat& finder, EnhancePoint& enhance)
    {
        ImgOpenCV layer(*preprocessor.compute(cutOut, scale.value)->getData());
        dilate.calculate(&layer);
        erode.calculate(&layer);
        FindPointData* meat = finder.findPoint(&layer);
        enhance.enhance(meat, cutOut, 3);
        scale.passEnded(meat->getPoint());
        return meat;
    }

    // Scales 200 down to 50 with the first finder; when that finds nothing,
    // 90 down to 50 with the second, which takes a single region.
    FindPointData* findMeat()
    {
        FindPointData* meat = nullptr;
        for (;; scale.value -= 10) {
            meat = meatPass(meatA, enhanceA);
            if (found(meat->getPoint()) || scale.value <= 50) {
                break;
            }
        }
        if (meat->getPoint() != cv::Point(-1, -1)) {
            return meat;
        }
        for (scale.value = 90;; scale.value -= 10) {
            meat = meatPass(meatB, enhanceB);
            if (found(meat->getPoint()) || scale.value <= 50) {
                break;
            }
        }
        return meat;
    }

    MaskCreator maskCreator;
    BitwiseOperation masking{BitwiseOperation::AND};
    Threshold binary{0, 255, Threshold::Binary};
    FindRectangle rectangle{LayeredImageMaker::measuredArea};
    CreateBound bound;
    SubMatrix subMatrix;
    BorderCorrectorTop corner;
    GaussianBlur large{cv::Size(3, 17), 0, 0};
    GaussianBlur small{cv::Size(1, 5), 0, 0};
    Subtract subtract;
    Canny canny;
    JoinEdge joinEdge;
    FindSkin skinFinder;
    FindFat fatFinder;
    MeatPrepocesor preprocessor;
    Dilate dilate{Dilate::MorphRect, 1, 6, cv::Point(-1, -1)};
    Erode erode{Erode::MorphRect, 1, 6, cv::Point(-1, -1)};
    FindMeat meatA{false};
    FindMeat meatB{true};
    EnhancePoint enhanceA{false};
    EnhancePoint enhanceB{true};
    EnhancePoint refine{false};
    AlignPoints align;
    CreateImageOutput createOutput;
    CompueSuccessRate successRate;
    RecognitionInput paths;

    ImgOpenCV* cutOut = nullptr;
    FindPointData* skin = nullptr;
    FindPointData* fat = nullptr;
};

struct Expected
{
    double x;
    double y;
    int confidence;
};

struct ChainCase
{
    const char* title;
    std::function<LayeredImageMaker()> maker;
    int imageNumber;
    Expected skin;
    Expected fat;
    Expected meat;
    int lastThreshold;
    int lastScale;

    friend void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.title; }
};

class MeasuringChainOnLayers : public testing::TestWithParam<ChainCase>
{
};

void expectPoint(const RecognizedPoint& actual, const Expected& expected, const char* name)
{
    EXPECT_EQ(actual.x, expected.x) << name;
    EXPECT_EQ(actual.y, expected.y) << name;
    EXPECT_EQ(actual.confidence, expected.confidence) << name;
}
}

// How the points follow from the layered images (cut-out coordinates first):
// - The black band is 0, so threshold 0 and the filled box of the white
//   pixels give the cut-out (168, skin row, 302, 525 - skin row); with skin
//   row 112 that is 413 rows, the offset (168, 112).
// - Skin: the drawn line along row 2 covers rows 1..3 and nothing reaches
//   higher, as the search clears row 0: (302 / 2, 1) = (151, 1).
// - Fat: small blur minus large blur is non-zero only on the rows of a
//   3-row bright line (one row outside, the small blur's share of the line
//   is below the large blur's). Canny marks its top and bottom rows and the
//   joining fills the middle one, so each line is a band over its own rows,
//   300 columns wide once the search clears the outer columns: box
//   (1, top, 300, 3). The band ends at row cvRound(0.325 * 413) = 134. The
//   default lines at 30, 60 and 75: A = 29 <= B = 30 chooses the second,
//   point (1 + 150, 60), found at once at threshold 34.
// - Meat: the tissue (30) is dark enough to drop out, the mean is the meat's
//   150, so scales 200..100 keep nothing (levels 300..150) and 90 keeps the
//   meat alone. The default region: columns 40..260, top(x) = 200 +
//   (x - 120)^2 / 235. It spans the band 146..156; without its outer
//   cvRound(22.1) = 22 columns its top is deepest at column 238, 118 from
//   the peak: 200 + 13924 / 235 = 259, one row below column 237.
// - The skin and fat points then take the meat's column (or the fat's), and
//   the fat point moves to its band's top in that column.
INSTANTIATE_TEST_SUITE_P(
    Variants, MeasuringChainOnLayers,
    testing::Values(
        ChainCase{"three lines and meat", [] { return LayeredImageMaker(); }, 2, {406, 113, 100}, {406, 172, 100},
                  {406, 371, 100}, 34, 90},
        // Without meat steps the skin takes the fat point's column 151.
        ChainCase{"three lines, first image", [] { return LayeredImageMaker(); }, 1, {319, 113, 100},
                  {319, 172, 100}, {-1, -1, 0}, 34, 200},
        // No layer at any threshold down to 2: the fat point takes the meat's
        // column but keeps y -1, and is reported unshifted.
        ChainCase{"fat lines missing", [] { return LayeredImageMaker().withoutFatLines(); }, 2, {406, 113, 100},
                  {238, -1, 0}, {406, 371, 100}, 2, 90},
        // Both meat lists find nothing; the second one ends at 50.
        ChainCase{"meat missing", [] { return LayeredImageMaker().withoutMeat(); }, 2, {319, 113, 100},
                  {319, 172, 100}, {-1, -1, 0}, 34, 50},
        // Columns 170..280 miss the band: only the second list, at 90, takes
        // the single region; inner columns 181..269, deepest at 269:
        // 220 + 69^2 / 137 = 254.
        ChainCase{"meat off centre",
                  [] { return LayeredImageMaker().meat({338, 448, 368, 332, 137, 512}); }, 2, {437, 113, 100},
                  {437, 172, 100}, {437, 366, 100}, 34, 90},
        // Noise of up to 8 in the tissue changes no edge at threshold 34.
        ChainCase{"noise in the tissue", [] { return LayeredImageMaker().noise(8, 2024); }, 2, {406, 113, 100},
                  {406, 172, 100}, {406, 371, 100}, 34, 90},
        // One layer: a 3-row band through the middle of its box (1, 40, 300,
        // 3), rows 41..43 and columns 1..301; its top in column 238 is 41.
        ChainCase{"single fat line", [] { return LayeredImageMaker().fatLines({152}, 3); }, 2, {406, 113, 100},
                  {406, 153, 100}, {406, 371, 100}, 34, 90},
        // Two lines at 30 and 45: P = 29 > Q = 15 chooses the first.
        ChainCase{"two lines", [] { return LayeredImageMaker().fatLines({142, 157}, 3); }, 2, {406, 113, 100},
                  {406, 142, 100}, {406, 371, 100}, 34, 90},
        // Lines at 40, 50 and 100: A = 39 > B = 10 and A > 24 choose the first.
        ChainCase{"first gap wide", [] { return LayeredImageMaker().fatLines({152, 162, 212}, 3); }, 2,
                  {406, 113, 100}, {406, 152, 100}, {406, 371, 100}, 34, 90},
        // Lines at 24, 40 and 50: A = 23 > B = 16, A <= 24, and B > C = 10
        // choose the second.
        ChainCase{"second gap wider than the third",
                  [] { return LayeredImageMaker().fatLines({136, 152, 162}, 3); }, 2, {406, 113, 100},
                  {406, 152, 100}, {406, 371, 100}, 34, 90},
        // Lines at 24, 38 and 60: A = 23 > B = 14, A <= 24, and B <= C = 22
        // choose the first.
        ChainCase{"second gap narrower than the third",
                  [] { return LayeredImageMaker().fatLines({136, 150, 172}, 3); }, 2, {406, 113, 100},
                  {406, 136, 100}, {406, 371, 100}, 34, 90}));

TEST_P(MeasuringChainOnLayers, FindsThePointsWhereTheLayersPutThem)
{
    const ChainCase& c = GetParam();
    const cv::Mat image = c.maker().image();
    CounterSnapshot snapshot;
    {
        MeasuringChain chain;
        ImageOutput* output = chain.measure(image, c.imageNumber);
        EXPECT_EQ(output->getPath(), c.imageNumber == 1 ? "image1.png" : "image2.png");
        expectPoint(output->getPoint1(), c.skin, "skin");
        expectPoint(output->getPoint2(), c.fat, "fat");
        expectPoint(output->getPoint3(), c.meat, "meat");
        EXPECT_EQ(chain.threshold.value, c.lastThreshold);
        EXPECT_EQ(chain.scale.value, c.lastScale);
        for (Unit* unit : chain.units()) {
            EXPECT_EQ(unit->getStatus(), 0) << unit->getStatusMessage().toStdString();
        }
    }
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}

TEST(LayeredImage, DrawsEachLayerWhereItsGeometrySays)
{
    const LayeredImageMaker maker;
    const cv::Mat image = maker.image();
    ASSERT_EQ(image.size(), cv::Size(800, 600));
    ASSERT_EQ(image.type(), CV_8UC1);
    const auto at = [&](int x, int y) { return static_cast<int>(image.at<uchar>(y, x)); };
    // The area: columns 168..469, rows 92..524; the band above the skin.
    EXPECT_EQ(at(167, 300), LayeredImageMaker::backgroundGrey);
    EXPECT_EQ(at(470, 300), LayeredImageMaker::backgroundGrey);
    EXPECT_EQ(at(300, 91), LayeredImageMaker::backgroundGrey);
    EXPECT_EQ(at(300, 525), LayeredImageMaker::backgroundGrey);
    EXPECT_EQ(cv::countNonZero(image(cv::Rect(168, 92, 302, 20))), 0);
    EXPECT_EQ(at(168, 112), 30);
    EXPECT_EQ(at(469, 524), 30);
    // Fat lines over the whole width of the area, 3 rows each.
    for (int row : maker.getFatLines()) {
        EXPECT_EQ(at(168, row), LayeredImageMaker::fatGrey);
        EXPECT_EQ(at(469, row + 2), LayeredImageMaker::fatGrey);
        EXPECT_EQ(at(300, row - 1), 30);
    }
    EXPECT_EQ(at(300, 145), 30);
    // The meat's top: the peak, both sides and the column 238 of the cut-out.
    EXPECT_EQ(maker.meatTop(288), 312);
    EXPECT_EQ(maker.meatTop(406), 371);
    EXPECT_EQ(at(288, 311), 30);
    EXPECT_EQ(at(288, 312), LayeredImageMaker::meatGrey);
    EXPECT_EQ(at(406, 370), 30);
    EXPECT_EQ(at(406, 371), LayeredImageMaker::meatGrey);
    EXPECT_EQ(at(406, 512), LayeredImageMaker::meatGrey);
    EXPECT_EQ(at(406, 513), 30);
    EXPECT_EQ(at(207, 450), 30);
    EXPECT_EQ(at(208, 450), LayeredImageMaker::meatGrey);
    EXPECT_EQ(at(428, 450), LayeredImageMaker::meatGrey);
    EXPECT_EQ(at(429, 450), 30);

    const cv::Mat bare = LayeredImageMaker().withoutFatLines().withoutMeat().image();
    EXPECT_EQ(cv::countNonZero(bare(cv::Rect(168, 112, 302, 413)) != 30), 0);
}

TEST(LayeredImage, NoiseStaysInTheTissueWithinItsAmplitude)
{
    const cv::Mat plain = LayeredImageMaker().image();
    const cv::Mat noisy = LayeredImageMaker().noise(8, 5).image();
    EXPECT_EQ(cv::norm(noisy, LayeredImageMaker().noise(8, 5).image(), cv::NORM_INF), 0);
    EXPECT_GT(cv::norm(noisy, LayeredImageMaker().noise(8, 6).image(), cv::NORM_INF), 0);

    cv::Mat difference;
    cv::absdiff(plain, noisy, difference);
    EXPECT_EQ(cv::norm(difference, cv::NORM_INF), 8);
    const cv::Mat tissue = plain == 30;
    EXPECT_EQ(cv::countNonZero(difference & ~tissue), 0);
    EXPECT_GT(cv::countNonZero(difference), cv::countNonZero(tissue) / 2);
}

TEST(LayeredImage, CarriesAnOverlayThatTheImageCheckReads)
{
    TempDir dir;
    const std::string path = dir.file("layered.png");
    LayeredImageMaker().overlay(OverlayImageMaker().identifier("4711").weight("83")).writePng(path);

    ImgOpenCV file(path);
    cv::Mat grey;
    cv::cvtColor(*file.getData(), grey, cv::COLOR_BGR2GRAY);
    EXPECT_EQ(cv::norm(grey, LayeredImageMaker().overlay(OverlayImageMaker().identifier("4711").weight("83")).image(),
                       cv::NORM_INF),
              0);
    ImgOpenCV binary(grey);
    Threshold(100, 255, Threshold::Binary).calculate(&binary);
    CheckImage check;
    EXPECT_EQ(*check.check(&binary), 1);
    MetadataProcessor metadata;
    const Metadata read = *metadata.retrieve(&binary);
    EXPECT_EQ(read.id, 4711);
    EXPECT_EQ(read.weight, 83);
}
