/*
 * Checks the classes that draw data over a copy of an image: key points, matched key points, point
 * groups, a rectangle and a list of points. What they have in common is tested once through
 * PresenterRow, a table row that makes a presenter and calls it with null, empty or one-item data;
 * the later cases check what each one paints. A presenter owns the picture it returns and refills
 * it on the next call, so a result that must outlive that call or the presenter is cloned. Errors
 * come back as a null picture with status 1 and a message.
 */
#include "lumivex/Data/FeaturesOpenCV.h"
#include "lumivex/Data/FindFeatureResultOpenCV.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Data/MatchOpenCV.h"
#include "lumivex/Data/Vector.h"
#include "lumivex/Presenters/FeaturesOpenCVPresenter.h"
#include "lumivex/Presenters/FeaturesResultOpenCVPresenter.h"
#include "lumivex/Presenters/GroupsOfPointsRandColorPresenter.h"
#include "lumivex/Presenters/RectanglePresenter.h"
#include "lumivex/Presenters/VectorPointPresenter.h"
#include "samples/CounterSnapshot.h"
#include "support/NamedByTitle.h"
#include "support/PixelCompare.h"
#include "support/RandomImage.h"
#include "support/SampleData.h"

#include <gtest/gtest.h>

#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace
{
using PointGroups = Vector<Vector<cv::Point_<int>>>;

// Channels are in OpenCV's order of blue, green, red. On a one-channel image only the first value
// counts, and this colour would draw black.
const cv::Scalar_<double> green(0, 255, 0);

// What a row hands its presenter as data.
enum class Data
{
    Null,
    Empty,
    OneItem
};

// One presenter, called through its operation interface.
struct PresenterRow
{
    const char* title;
    // The key under which live objects are counted, also quoted in the message for an image that
    // OpenCV refuses.
    const char* className;
    // The text that opens the presenter's status messages. It differs from the class name: some
    // presenters report the default text, others the class name preceded by its length.
    const char* unitName;
    // False for the presenter that paints pixels itself.
    bool drawsWithOpenCV;
    // Returns a new object that the caller must delete.
    std::function<Unit*()> make;
    std::function<ImgOpenCV*(Unit*, ImgOpenCV*, Data)> present;

    friend void PrintTo(const PresenterRow& r, std::ostream* os) { *os << r.title; }
};

// A row for a presenter of T; `fill` puts one item into a fresh T.
template <class Presenter, class T>
PresenterRow rowFor(const char* title, const char* className, const char* unitName, bool drawsWithOpenCV,
                    std::function<Presenter*()> make, std::function<void(T&)> fill)
{
    // The functions are captured by value because the row outlives this call; references to the
    // parameters would dangle.
    return PresenterRow{title, className, unitName, drawsWithOpenCV, [make] { return static_cast<Unit*>(make()); },
                        [fill](Unit* unit, ImgOpenCV* image, Data data) {
                            // Both objects live only for this one call, so callers may look at the
                            // returned picture but not expect the data behind it to exist any
                            // more.
                            T empty;
                            T oneItem;
                            fill(oneItem);
                            T* given = data == Data::Null ? nullptr : data == Data::Empty ? &empty : &oneItem;
                            // The cast goes from Unit down to the concrete presenter and then up
                            // to the operation interface, so calculate() is reached the way
                            // generic code would reach it.
                            iBinaryOperationG<ImgOpenCV, T, ImgOpenCV>* operation = dynamic_cast<Presenter*>(unit);
                            return operation->calculate(image, given);
                        }};
}

// The two feature presenters report under this text, as the table further down shows.
const char* const defaultUnitName = "UNDEFINED location(use macro UNIT_CONSTRUCT_STRING)";

class EveryPresenter : public testing::TestWithParam<PresenterRow>
{
};

std::vector<cv::KeyPoint> keyPointsAt(const std::vector<cv::Point2f>& places)
{
    std::vector<cv::KeyPoint> keyPoints;
    for (const cv::Point2f& place : places) {
        // The size of 3 is the same for every point; the expected circles below have a radius of
        // 2.
        keyPoints.emplace_back(place, 3.0f);
    }
    return keyPoints;
}

Vector<cv::Point_<int>> groupOf(const std::vector<cv::Point>& points)
{
    Vector<cv::Point_<int>> group;
    for (const cv::Point& p : points) {
        group.push_back(p);
    }
    return group;
}

cv::Mat withCircle(const cv::Mat& image, cv::Point centre, int radius, const cv::Scalar& colour, int lineType)
{
    // Drawn on a clone, since cv::circle paints into the matrix it is given and the caller's image
    // must stay as it was.
    cv::Mat expected = image.clone();
    cv::circle(expected, centre, radius, colour, 1, lineType, 0);
    return expected;
}
}

TEST_P(EveryPresenter, EmptyDataGivesACopyOfTheImageInThePresentersOwnPicture)
{
    const PresenterRow& row = GetParam();
    const std::unique_ptr<Unit> presenter(row.make());
    const cv::Mat pixels = RandomImage::uniform(12, 16, CV_8UC3, 7);
    ImgOpenCV image(pixels);

    ImgOpenCV* picture = row.present(presenter.get(), &image, Data::Empty);
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture, &image);
    EXPECT_TRUE(PixelCompare::samePixels(*picture->getDataConst(), pixels));
    // Equal pixels are not enough: a picture sharing the input's buffer would let later drawing
    // change the caller's image.
    EXPECT_NE(picture->getDataConst()->data, image.getDataConst()->data);

    // The next call refills the same picture.
    ImgOpenCV other(RandomImage::uniform(5, 4, CV_8UC1, 8));
    // The second image differs in size and channel count, so the picture has to take on a new
    // shape while its address stays the same.
    EXPECT_EQ(row.present(presenter.get(), &other, Data::Empty), picture);
    EXPECT_TRUE(PixelCompare::samePixels(*picture->getDataConst(), *other.getDataConst()));
    EXPECT_TRUE(PixelCompare::samePixels(*image.getDataConst(), pixels));
    EXPECT_EQ(presenter->getStatus(), 0);
}

TEST_P(EveryPresenter, NullImageOrDataGivesNullAndStatusOneUnderTheUnitName)
{
    const PresenterRow& row = GetParam();
    const std::unique_ptr<Unit> presenter(row.make());
    ImgOpenCV image(cv::Mat(4, 4, CV_8UC3, cv::Scalar::all(9)));

    // Each call spoils one argument only, so the message shows which check refused it. The second
    // message replaces the first.
    EXPECT_EQ(row.present(presenter.get(), nullptr, Data::OneItem), nullptr);
    EXPECT_EQ(presenter->getStatusMessage(), QString(row.unitName) + ": image is NULL");
    EXPECT_EQ(row.present(presenter.get(), &image, Data::Null), nullptr);
    EXPECT_EQ(presenter->getStatus(), 1);
    EXPECT_EQ(presenter->getStatusMessage(), QString(row.unitName) + ": data is NULL");

    // A presenter works whatever its status.
    EXPECT_NE(row.present(presenter.get(), &image, Data::Empty), nullptr);
}

TEST_P(EveryPresenter, AFiveChannelImageGivesStatusOneInsteadOfAnException)
{
    const PresenterRow& row = GetParam();
    const std::unique_ptr<Unit> presenter(row.make());
    const cv::Mat pixels = cv::Mat::zeros(6, 6, CV_8UC(5));
    ImgOpenCV fiveChannels(pixels);
    // One item is needed here, because empty data draws nothing and would never bring OpenCV to
    // refuse the five channels.
    ImgOpenCV* picture = row.present(presenter.get(), &fiveChannels, Data::OneItem);
    if (!row.drawsWithOpenCV) {
        // Grouped points are painted only on one or three channels.
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(PixelCompare::samePixels(*picture->getDataConst(), pixels));
        return;
    }
    EXPECT_EQ(picture, nullptr);
    // Type 32 is 8-bit depth with five channels: (5 - 1) * 8 + 0. OpenCV's colour conversion takes
    // at most four, which is the assertion quoted.
    EXPECT_EQ(presenter->getStatusMessage(), QString(row.unitName) + ": image was refused by " + row.className +
                                                 "::presentData (image has type=32): Assertion failed: cn <= 4");
}

TEST_P(EveryPresenter, IsCountedWithItsPicture)
{
    const PresenterRow& row = GetParam();
    CounterSnapshot counts;
    Unit* presenter = row.make();
    EXPECT_EQ(counts.changes().value(row.className), 1);
    // The presenter brings its picture with it, so one object raises two counters, and deleting it
    // through Unit must lower both.
    EXPECT_EQ(counts.changes().value("ImgOpenCV"), 1);
    delete presenter;
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}

namespace
{
void oneKeyPoint(FeaturesOpenCV& features)
{
    features.setFeatures(keyPointsAt({{2, 2}}));
}

// A record over lists of one key point each, and their match, that the
// presenter keeps for the test's whole run.
void oneMatch(FindFeatureResultOpenCV& record)
{
    // The record is handed the addresses of these objects and is used after this function has
    // returned, so plain locals would dangle.
    static FeaturesOpenCV keyPoints;
    static MatchOpenCV matches;
    // One list serves both sides, so index 0 of the match is valid whichever side the presenter
    // looks at.
    oneKeyPoint(keyPoints);
    matches.setMatch({cv::DMatch(0, 0, 1.0f)});
    record.setTemplateFeatures(&keyPoints);
    record.setImageFeatures(&keyPoints);
    record.setMatchPoints(&matches);
}
}

// The template arguments are written out because a lambda cannot be deduced as a std::function. A
// new presenter needs just a row here to go through all the shared cases; the flag is false only
// where no OpenCV drawing call can refuse the image.
INSTANTIATE_TEST_SUITE_P(
    Presenters, EveryPresenter,
    testing::Values(
        rowFor<FeaturesOpenCVPresenter, FeaturesOpenCV>(
            "Features", "FeaturesOpenCVPresenter", defaultUnitName, true,
            [] { return new FeaturesOpenCVPresenter(green); }, oneKeyPoint),
        rowFor<FeaturesResultOpenCVPresenter, FindFeatureResultOpenCV>(
            "FeaturesResult", "FeaturesResultOpenCVPresenter", defaultUnitName, true,
            [] { return new FeaturesResultOpenCVPresenter(true, green); }, oneMatch),
        rowFor<GroupsOfPointsRandColorPresenter, PointGroups>(
            "GroupsOfPoints", "GroupsOfPointsRandColorPresenter", "32GroupsOfPointsRandColorPresenter", false,
            [] { return new GroupsOfPointsRandColorPresenter; },
            [](PointGroups& groups) { groups.push_back(groupOf({{1, 1}})); }),
        rowFor<RectanglePresenter, cv::Rect_<int>>(
            "Rectangle", "RectanglePresenter", "18RectanglePresenter", true,
            [] { return new RectanglePresenter(green, 1, 8); },
            [](cv::Rect_<int>& box) { box = cv::Rect_<int>(1, 1, 3, 3); }),
        rowFor<VectorPointPresenter, Vector<cv::Point_<int>>>(
            "VectorPoint", "VectorPointPresenter", "20VectorPointPresenter", true,
            [] { return new VectorPointPresenter(green); },
            [](Vector<cv::Point_<int>>& points) { points.push_back({2, 2}); })),
    NamedByTitle());

TEST(FeaturesOpenCVPresenter, CircleCentresAreRoundedHalvesToEven)
{
    const cv::Mat black = cv::Mat::zeros(40, 40, CV_8UC3);
    ImgOpenCV image(black);
    FeaturesOpenCV features;
    features.setFeatures(keyPointsAt({{10.5f, 20.5f}}));
    FeaturesOpenCVPresenter presenter(green);

    const cv::Mat& picture = *presenter.presentData(&image, &features)->getDataConst();
    // 10.5 and 20.5 go to the even neighbours 10 and 20; rounding halves upwards would put the
    // centre at 11, 21.
    EXPECT_TRUE(PixelCompare::samePixels(picture, withCircle(black, {10, 20}, 2, green, cv::LINE_8)));
}

TEST(FeaturesOpenCVPresenter, MarksOnlyAroundTheKeyPointsOfAPhotograph)
{
    cv::Mat photo;
    ASSERT_TRUE(SampleData::loadColour("baboon.jpg", photo));
    std::vector<cv::KeyPoint> found;
    cv::ORB::create(150)->detect(photo, found);
    // Guards against a detector that finds next to nothing, which would leave the loops below with
    // little to check.
    ASSERT_GT(found.size(), 50u);
    ImgOpenCV image(photo);
    FeaturesOpenCV features;
    features.setFeatures(found);
    const cv::Scalar_<double> magenta(255, 0, 255);
    FeaturesOpenCVPresenter presenter(magenta);
    const cv::Mat& picture = *presenter.presentData(&image, &features)->getDataConst();

    // Every changed pixel lies within two pixels of a rounded centre and has
    // the colour; every circle reaches two pixels right of its centre.
    cv::Mat nearCentre = cv::Mat::zeros(photo.size(), CV_8UC1);
    for (const cv::KeyPoint& k : found) {
        // Has to round as the presenter does, or the allowed squares would sit beside the drawn
        // circles.
        const cv::Point centre(cvRound(k.pt.x), cvRound(k.pt.y));
        // The square spans the centre plus and minus 2, that is 5 pixels each way; OpenCV clips it
        // at the image border.
        cv::rectangle(nearCentre, cv::Rect(centre.x - 2, centre.y - 2, 5, 5), cv::Scalar(255), cv::FILLED);
        // Near the right edge the circle's rightmost pixel lies outside the photograph and cannot
        // be read.
        if (centre.x + 2 < photo.cols) {
            EXPECT_EQ(picture.at<cv::Vec3b>(centre.y, centre.x + 2), cv::Vec3b(255, 0, 255));
        }
    }
    for (int r = 0; r < photo.rows; ++r) {
        for (int c = 0; c < photo.cols; ++c) {
            const cv::Vec3b value = picture.at<cv::Vec3b>(r, c);
            if (value != photo.at<cv::Vec3b>(r, c)) {
                // Pixels outside the squares must be untouched, which also catches a circle drawn
                // too large or in the wrong place.
                ASSERT_TRUE(nearCentre.at<uchar>(r, c) != 0) << "changed at " << c << "," << r;
                ASSERT_EQ(value, cv::Vec3b(255, 0, 255));
            }
        }
    }
}

namespace
{
// Key points of two lists and matches between them, as a matcher leaves
// them: four image key points (query side) and three template key points
// (train side).
struct MatchedLists
{
    FeaturesOpenCV imageSide;
    FeaturesOpenCV templateSide;
    MatchOpenCV matches;
    FindFeatureResultOpenCV record;

    // The record receives pointers to members of this same object, so it must stay where it was
    // built: the record in a copy would still point at the original's lists.
    explicit MatchedLists(std::vector<cv::DMatch> given)
    {
        // The image side lies at rows 5 and 8, the template side at row 25, so a mark taken from
        // the wrong list cannot pass for a right one.
        imageSide.setFeatures(keyPointsAt({{5, 5}, {15, 5}, {25, 5}, {35, 8}}));
        templateSide.setFeatures(keyPointsAt({{5, 25}, {15, 25}, {25, 25}}));
        matches.setMatch(given);
        record.setImageFeatures(&imageSide);
        record.setTemplateFeatures(&templateSide);
        record.setMatchPoints(&matches);
    }
};

// What the key-point presenter draws for the points given.
cv::Mat markedAt(const cv::Mat& image, const std::vector<cv::Point2f>& places)
{
    FeaturesOpenCV features;
    features.setFeatures(keyPointsAt(places));
    ImgOpenCV input(image);
    FeaturesOpenCVPresenter presenter(green);
    // Cloned because the picture belongs to the local presenter and goes away with it.
    return presenter.presentData(&input, &features)->getDataConst()->clone();
}

struct SideCase
{
    const char* title;
    // True picks the template list and each match's train index, false the image list and the
    // query index.
    bool templateSide;
    std::vector<cv::DMatch> matches;
    // The key points that must be marked, nothing else.
    std::vector<cv::Point2f> marked;

    friend void PrintTo(const SideCase& c, std::ostream* os) { *os << c.title; }
};

class MatchSides : public testing::TestWithParam<SideCase>
{
};
}

TEST_P(MatchSides, MarksTheKeyPointOfEachMatchOnTheChosenSide)
{
    const SideCase& c = GetParam();
    MatchedLists lists(c.matches);
    const cv::Mat black = cv::Mat::zeros(30, 40, CV_8UC3);
    ImgOpenCV image(black);
    FeaturesResultOpenCVPresenter presenter(c.templateSide, green);

    ImgOpenCV* picture = presenter.presentData(&image, &lists.record);
    ASSERT_NE(picture, nullptr);
    // The expected picture comes from the plain key-point presenter, so this compares which points
    // were chosen and not how a circle looks.
    EXPECT_TRUE(PixelCompare::samePixels(*picture->getDataConst(), markedAt(black, c.marked)));
    // Skipped indices are no error: the status stays 0 in every case, including those where
    // nothing is marked.
    EXPECT_EQ(presenter.getStatus(), 0);
}

// The image list has indices 0 to 3 and the template list 0 to 2. DMatch takes query index, train
// index and distance, so DMatch(3, 1) means point 3 of the image, at 35, 8, and point 1 of the
// template, at 15, 25.
INSTANTIATE_TEST_SUITE_P(
    Cases, MatchSides,
    testing::Values(SideCase{"ImageSideQueryIndexThreeIsTheFourthKeyPoint", false, {cv::DMatch(3, 0, 1.0f)},
                             {{35, 8}}},
                    SideCase{"TemplateSideTakesTheTrainIndex", true, {cv::DMatch(3, 1, 1.0f), cv::DMatch(0, 2, 1.0f)},
                             {{15, 25}, {25, 25}}},
                    // Indices of other lists would read past these ones.
                    SideCase{"IndexPastTheTemplateListIsSkipped", true,
                             {cv::DMatch(0, 3, 1.0f), cv::DMatch(0, 0, 1.0f), cv::DMatch(0, 1000000, 1.0f)},
                             {{5, 25}}},
                    SideCase{"NegativeIndexIsSkipped", false, {cv::DMatch(-1, 0, 1.0f), cv::DMatch(1, 0, 1.0f)},
                             {{15, 5}}},
                    SideCase{"IndexPastTheImageListIsSkipped", false, {cv::DMatch(4, 0, 1.0f)}, {}},
                    SideCase{"NoMatchesMarkNothing", true, {}, {}}),
    NamedByTitle());

TEST(FeaturesResultOpenCVPresenter, ARecordWithoutTheChosenListOrWithoutMatchesMarksNothing)
{
    const cv::Mat black = cv::Mat::zeros(30, 40, CV_8UC3);
    ImgOpenCV image(black);
    MatchedLists lists({cv::DMatch(0, 0, 1.0f)});
    FeaturesResultOpenCVPresenter templatePresenter(true, green);

    lists.record.setTemplateFeatures(nullptr);
    EXPECT_TRUE(PixelCompare::samePixels(*templatePresenter.presentData(&image, &lists.record)->getDataConst(), black));
    // The list is put back first, so that the missing matches alone account for the second black
    // picture.
    lists.record.setTemplateFeatures(&lists.templateSide);
    lists.record.setMatchPoints(nullptr);
    EXPECT_TRUE(PixelCompare::samePixels(*templatePresenter.presentData(&image, &lists.record)->getDataConst(), black));
    EXPECT_EQ(templatePresenter.getStatus(), 0);
}

namespace
{
// The generator's first draws from its default state, three per group of a
// colour image.
const cv::Vec3b firstColour(79, 2, 91);
// Draws four to six are 179, 52 and 205 for red, green and blue; they read backwards here because
// the pixel stores blue first.
const cv::Vec3b secondColour(205, 52, 179);
}

TEST(GroupsOfPointsRandColorPresenter, ColourGroupsTakeThreeDrawsEachRedFirst)
{
    const cv::Mat black = cv::Mat::zeros(10, 12, CV_8UC3);
    ImgOpenCV image(black);
    PointGroups groups;
    // The image is 12 wide and 10 high, so x runs to 11 and y to 9. Points at -1, 12 or 10 are
    // left out without disturbing the others, and 3, 9 and 11, 0 test the last row and column.
    groups.push_back(groupOf({{1, 1}, {-1, 5}, {2, 1}, {12, 5}, {3, 9}}));
    groups.push_back(groupOf({{11, 0}, {4, 10}, {4, -1}}));
    GroupsOfPointsRandColorPresenter presenter;

    cv::Mat expected = black.clone();
    // at() takes the row first, so the point 2, 1 is found at (1, 2).
    expected.at<cv::Vec3b>(1, 1) = firstColour;
    expected.at<cv::Vec3b>(1, 2) = firstColour;
    expected.at<cv::Vec3b>(9, 3) = firstColour;
    expected.at<cv::Vec3b>(0, 11) = secondColour;
    // The clone is needed because the next call refills the same picture; without it the second
    // check would compare the picture with itself.
    const cv::Mat first = presenter.presentData(&image, &groups)->getDataConst()->clone();
    EXPECT_TRUE(PixelCompare::samePixels(first, expected));

    // A fresh generator at every call: the same picture again.
    EXPECT_TRUE(PixelCompare::samePixels(*presenter.presentData(&image, &groups)->getDataConst(), first));
}

TEST(GroupsOfPointsRandColorPresenter, AnEmptyGroupStillTakesItsDraws)
{
    ImgOpenCV image(cv::Mat::zeros(4, 4, CV_8UC3));
    PointGroups groups;
    groups.push_back(groupOf({}));
    groups.push_back(groupOf({{0, 0}}));
    GroupsOfPointsRandColorPresenter presenter;
    // Had the empty group been passed over without drawing its three numbers, this pixel would
    // have the first colour.
    EXPECT_EQ(presenter.presentData(&image, &groups)->getDataConst()->at<cv::Vec3b>(0, 0), secondColour);
}

TEST(GroupsOfPointsRandColorPresenter, GreyGroupsTakeOneDrawEach)
{
    const cv::Mat grey(6, 6, CV_8UC1, cv::Scalar(200));
    ImgOpenCV image(grey);
    PointGroups groups;
    groups.push_back(groupOf({{0, 0}}));
    // Wholly outside: changes nothing, but takes its draw.
    groups.push_back(groupOf({{6, 0}, {0, 6}, {-3, -3}}));
    groups.push_back(groupOf({{5, 5}, {2, 3}}));
    GroupsOfPointsRandColorPresenter presenter;

    cv::Mat expected = grey.clone();
    // The draws are 91, 2 and 79, the same numbers that make up the first colour. The group
    // outside the image uses up the 2, so the third group gets 79.
    expected.at<uchar>(0, 0) = 91;
    expected.at<uchar>(5, 5) = 79;
    expected.at<uchar>(3, 2) = 79;
    EXPECT_TRUE(PixelCompare::samePixels(*presenter.presentData(&image, &groups)->getDataConst(), expected));
}

TEST(GroupsOfPointsRandColorPresenter, ImagesOfOtherChannelCountsComeBackUnchanged)
{
    PointGroups groups;
    groups.push_back(groupOf({{0, 0}, {1, 1}}));
    GroupsOfPointsRandColorPresenter presenter;
    // Two and four channels lie on either side of the three that are painted, and neither may be
    // touched even though both points are inside the image.
    for (int channels : {2, 4}) {
        const cv::Mat pixels(3, 3, CV_8UC(channels), cv::Scalar::all(17));
        ImgOpenCV image(pixels);
        EXPECT_TRUE(PixelCompare::samePixels(*presenter.presentData(&image, &groups)->getDataConst(), pixels))
            << channels << " channels";
    }
}

TEST(RectanglePresenter, DrawsTheRectangleWithItsThicknessAndLineType)
{
    const cv::Mat pixels = RandomImage::uniform(30, 40, CV_8UC3, 3);
    ImgOpenCV image(pixels);
    cv::Rect_<int> box(5, 4, 20, 12);
    // FILLED is negative and asks for a solid rectangle. The cast gives the list a single type,
    // since the other entries are plain ints.
    for (int thickness : {1, 3, static_cast<int>(cv::FILLED)}) {
        for (int lineType : {cv::LINE_4, cv::LINE_8, cv::LINE_AA}) {
            RectanglePresenter presenter(green, thickness, lineType);
            cv::Mat expected = pixels.clone();
            // The same OpenCV call with the same arguments serves as the reference, so all nine
            // combinations must match pixel for pixel.
            cv::rectangle(expected, box, green, thickness, lineType, 0);
            EXPECT_TRUE(PixelCompare::samePixels(*presenter.presentData(&image, &box)->getDataConst(), expected))
                << "thickness " << thickness << ", line type " << lineType;
        }
    }
}

TEST(RectanglePresenter, ALineTypeOpenCVRefusesGivesStatusOne)
{
    ImgOpenCV image(cv::Mat::zeros(10, 10, CV_8UC3));
    cv::Rect_<int> box(1, 1, 5, 5);
    // 7 is none of OpenCV's line types, which are 4, 8 and 16 for the smoothed one.
    RectanglePresenter presenter(green, 1, 7);
    EXPECT_EQ(presenter.presentData(&image, &box), nullptr);
    EXPECT_EQ(presenter.getStatus(), 1);
}

TEST(VectorPointPresenter, MarksEachPointWithTheFourPixelsAroundIt)
{
    const cv::Mat black = cv::Mat::zeros(8, 8, CV_8UC1);
    ImgOpenCV image(black);
    Vector<cv::Point_<int>> points = groupOf({{3, 3}, {0, 7}});
    // The image has one channel, so the first value of the colour is the one that shows.
    VectorPointPresenter presenter(cv::Scalar(255));

    cv::Mat expected = black.clone();
    // The centre itself stays black. The point 0, 7 sits in the bottom left corner of the 8 by 8
    // image, so only its upper and right neighbours exist, which makes six marked pixels and not
    // eight.
    for (const cv::Point& p : {cv::Point(3, 2), cv::Point(2, 3), cv::Point(4, 3), cv::Point(3, 4),
                               cv::Point(0, 6), cv::Point(1, 7)}) {
        expected.at<uchar>(p) = 255;
    }
    EXPECT_TRUE(PixelCompare::samePixels(*presenter.presentData(&image, &points)->getDataConst(), expected));
}
