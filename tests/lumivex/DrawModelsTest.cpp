/*
 * Runs the drawing models through a Draw unit on blank images and compares the pixels with what
 * plain OpenCV calls give for the same shapes. The Drawn helper draws in its constructor and then
 * hands out status, message and result. Parameter tables carry factory functions instead of
 * models, so a model comes into being when its test runs and the test owns it. Further tests watch
 * the debug output, the instance counters, a null image and a null reporter. Bounds in the
 * expected messages follow from the 800 x 600 default canvas.
 */
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Drawing/Circle.h"
#include "lumivex/Drawing/Draw.h"
#include "lumivex/Drawing/Ellipse.h"
#include "lumivex/Drawing/ImgDraw.h"
#include "lumivex/Drawing/Line.h"
#include "lumivex/Drawing/Rectangle.h"
#include "samples/CounterSnapshot.h"
#include "support/NamedByTitle.h"
#include "support/PixelCompare.h"
#include "support/QtMessageRecorder.h"
#include "support/RandomImage.h"

#include <gtest/gtest.h>

#include <opencv2/highgui.hpp>
#include <opencv2/imgproc.hpp>

#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

using PixelCompare::samePixels;

namespace
{
const cv::Scalar red(0, 0, 255);

// Rows come before columns here while cv::Point takes x first, so the defaults allow x from 0 to
// 799 and y from 0 to 599. A call makes a fresh black matrix, which lets one result be the canvas
// and another the expected picture.
cv::Mat blank(int rows = 600, int cols = 800, int type = CV_8UC3)
{
    return cv::Mat::zeros(rows, cols, type);
}

// Applies a model through a Draw unit, the model's reporter, named "4Draw".
struct Drawn
{
    ImgOpenCV image;
    Draw unit;

    // Drawing happens during construction, so status, message and pixels are final once the object
    // exists. The unit gets just the address of the model; the caller keeps ownership and has to
    // keep it alive for the draw.
    Drawn(iDrawModel& model, const cv::Mat& pixels) : image(pixels), unit(&model) { unit.calculate(&image); }
    const cv::Mat& pixels() const { return *image.getDataConst(); }
    std::string message() const { return unit.getStatusMessage().toStdString(); }
};

// Values from 1 up, so that a pasted picture shows on the black image.
cv::Mat randomPicture(int rows, int cols, int type)
{
    // The seed comes from the size, 20 x 30 giving 20 * 1000 + 30 = 20030, so a factory called
    // twice gets the same picture both times. That matters where two models from one factory are
    // compared.
    return RandomImage::uniform(rows, cols, type, rows * 1000 + cols, 1, 256);
}

const cv::Mat colourPicture = randomPicture(20, 30, CV_8UC3);
const cv::Rect inside(10, 10, 20, 20);

iDrawModel* imgDraw(const cv::Mat& pixels, cv::Rect area)
{
    // The wrapper ends with this function while the returned model goes on to draw, so the model
    // must not depend on it after construction. The caller owns the model.
    ImgOpenCV picture(pixels);
    return new ImgDraw(&picture, area);
}

iDrawModel* line(cv::Point first, cv::Point second, int thickness = 1)
{
    return new Line(first, second, red, thickness);
}

// A model that refuses to draw on the 800 x 600 image, and its text.
struct RefusedCase
{
    const char* title;
    std::function<iDrawModel*()> make;
    std::string message;

    // GoogleTest finds this by argument lookup and prints the title; without it a failure would
    // show the raw bytes of the struct.
    friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.title; }
};

class Refused : public testing::TestWithParam<RefusedCase>
{
};

// Builds the text expected when an OpenCV exception is turned into a status. The type 16 is
// CV_8UC3, depth 0 plus 8 * (3 - 1), and thus tied to the default type of blank().
std::string openCVRefused(const char* operation, const char* reason)
{
    return std::string("input image was refused by ") + operation + " (input image has type=16): " + reason;
}

// The reason is OpenCV's own assertion text, so these constants match the wording of the linked
// OpenCV and have to follow it when that wording changes.
const std::string negativeRadius =
    openCVRefused("Circle::draw", "Assertion failed: radius >= 0 && thickness <= MAX_THICKNESS && 0 <= shift && "
                                  "shift <= XY_SHIFT");
const std::string zeroThickness =
    openCVRefused("Line::draw", "Assertion failed: 0 < thickness && thickness <= MAX_THICKNESS");
const std::string thickRectangle = openCVRefused("Rectangle::draw", "Assertion failed: thickness <= MAX_THICKNESS");
const std::string negativeEllipse =
    openCVRefused("Ellipse::draw", "Assertion failed: box.size.width >= 0 && box.size.height >= 0 && thickness <= "
                                   "MAX_THICKNESS");
// cv::resize treats a target size with a zero side as not given and turns to its scale factors.
// Those are zero here, which is why the refusal speaks of a scale and not of the width.
const std::string zeroWidthArea = openCVRefused("ImgDraw::draw", "Assertion failed: inv_scale_x > 0");
}

// The upper bounds in the messages are exclusive. For an area the far edge counts, so 0 + 800 =
// 800 is refused although its last column would be 799. The sum is formed in more than 32 bits,
// since 10 + INT_MAX is reported as 2147483657 and not as a negative number.
TEST_P(Refused, IsReportedAndNothingIsDrawn)
{
    std::unique_ptr<iDrawModel> model(GetParam().make());
    Drawn drawn(*model, blank());
    EXPECT_EQ(drawn.unit.getStatus(), UnitStatusError);
    // Equality on the whole text also fixes which check comes first, as in the case where both
    // coordinates of the first point are wrong.
    EXPECT_EQ(drawn.message(), "4Draw: " + GetParam().message);
    EXPECT_TRUE(samePixels(drawn.pixels(), blank()));
}

// A picture of another depth used to be copied into a matrix of its own:
// nothing was pasted and the status stayed 0. Arguments that OpenCV refuses
// by throwing used to let the exception out of the unit.
INSTANTIATE_TEST_SUITE_P(
    Models, Refused,
    testing::Values(
        RefusedCase{"LineSecondXAtTheWidth", [] { return line({0, 0}, {800, 10}); },
                    "Line second point horizontal axis (800) coords out of range (0 - 800)"},
        RefusedCase{"LineFirstFailingCheckWins", [] { return line({-1, 700}, {10, 10}); },
                    "Line first point horizontal axis (-1) coords out of range (0 - 800)"},
        RefusedCase{"LineFirstYAtTheHeight", [] { return line({0, 600}, {0, 0}); },
                    "Line first point vertical axis (600) coords out of range (0 - 600)"},
        RefusedCase{"LineSecondYAtTheHeight", [] { return line({0, 0}, {0, 600}); },
                    "Line second point vertical axis (600) coords out of range (0 - 600)"},
        RefusedCase{"LineSecondYNegative", [] { return line({5, 5}, {5, -1}); },
                    "Line second point vertical axis (-1) coords out of range (0 - 600)"},
        RefusedCase{"ImgDrawWholeImageEndsAtTheRightEdge", [] { return imgDraw(colourPicture, {0, 0, 800, 600}); },
                    "ImgDraw bottom right horizontal axis (800) coords out of range (0 - 800)"},
        RefusedCase{"ImgDrawLeftOfTheImage", [] { return imgDraw(colourPicture, {-1, 0, 10, 10}); },
                    "ImgDraw top left horizontal axis (-1) coords out of range (0 - 800)"},
        RefusedCase{"ImgDrawAboveTheImage", [] { return imgDraw(colourPicture, {0, -3, 10, 10}); },
                    "ImgDraw top left vertical axis (-3) coords out of range (0 - 600)"},
        RefusedCase{"ImgDrawEndsAtTheBottomEdge", [] { return imgDraw(colourPicture, {0, 0, 10, 600}); },
                    "ImgDraw bottom right vertical axis (600) coords out of range (0 - 600)"},
        RefusedCase{"ImgDrawFarEdgePastTheIntRangeIsNotWrapped",
                    [] { return imgDraw(colourPicture, {10, 0, INT_MAX, 10}); },
                    "ImgDraw bottom right horizontal axis (2147483657) coords out of range (0 - 800)"},
        RefusedCase{"ImgDrawOneChannelPictureOnThree", [] { return imgDraw(randomPicture(8, 8, CV_8UC1), inside); },
                    "Number of channels of input image does not match(input image has 3channels and comparingImg "
                    "has 1channels)"},
        RefusedCase{"ImgDrawAnotherDepthIsReportedNotSilentlyDropped",
                    [] { return imgDraw(randomPicture(8, 8, CV_16UC3), inside); },
                    "input image type count does not match(input image has type 16and comparingImg has type 18)"},
        RefusedCase{"ImgDrawEmptyPicture", [] { return imgDraw(cv::Mat(), inside); }, "input image has zero cols"},
        RefusedCase{"ImgDrawZeroWidthArea", [] { return imgDraw(colourPicture, {10, 10, 0, 5}); },
                    zeroWidthArea},
        RefusedCase{"CircleNegativeRadius", [] { return new Circle(cv::Point2d(5, 5), -1, red, 1, false); },
                    negativeRadius},
        RefusedCase{"LineZeroThickness", [] { return line({0, 0}, {9, 9}, 0); }, zeroThickness},
        RefusedCase{"RectangleThicknessPastTheLimit",
                    [] { return new Morvane::CV::Rectangle(cv::Point(0, 0), cv::Point(9, 9), red, 40000); },
                    thickRectangle},
        RefusedCase{"EllipseNegativeSize",
                    [] {
                        return new Morvane::CV::Ellipse(cv::RotatedRect(cv::Point2f(5, 5), cv::Size2f(-4, 4), 0),
                                                        red, 1);
                    },
                    negativeEllipse}),
    NamedByTitle());

TEST(Line, BetweenTheOutermostPixelsIsDrawn)
{
    Line line(cv::Point(0, 0), cv::Point(799, 599), red, 3);
    Drawn drawn(line, blank());
    cv::Mat expected = blank();
    cv::line(expected, cv::Point(0, 0), cv::Point(799, 599), red, 3, cv::LINE_8);
    EXPECT_EQ(drawn.unit.getStatus(), UnitStatusOk);
    EXPECT_TRUE(samePixels(drawn.pixels(), expected));
}

// Line refuses such points, whereas Rectangle moves them to the nearest bound: -5 becomes 0, 900
// becomes 800 and 700 becomes 600. That bound is one past the last pixel, so the right side shows
// through its thickness: 3 wide and centred on column 800, it still covers column 799.
TEST(Rectangle, CornersAreClampedIntoTheImageAndStaySo)
{
    Morvane::CV::Rectangle rectangle(cv::Point(-5, 10), cv::Point(900, 700), red, 3);
    Drawn drawn(rectangle, blank());
    cv::Mat expected = blank();
    cv::rectangle(expected, cv::Point(0, 10), cv::Point(800, 600), red, 3, cv::LINE_8);
    EXPECT_TRUE(samePixels(drawn.pixels(), expected));
    EXPECT_EQ(drawn.unit.getStatus(), UnitStatusOk);

    // On a larger image the corners clamped before are the ones drawn.
    Drawn again(rectangle, blank(1000, 1000));
    // Both 900 and 700 would fit on this image, so the sides at 800 and 600 prove that the first
    // draw wrote the clamped corners back into the model. A model reused on another image carries
    // this state along.
    cv::Mat larger = blank(1000, 1000);
    cv::rectangle(larger, cv::Point(0, 10), cv::Point(800, 600), red, 3, cv::LINE_8);
    EXPECT_TRUE(samePixels(again.pixels(), larger));
}

namespace
{
struct CircleCase
{
    const char* title;
    cv::Point2d centre;
    // When set, the centre is a fraction of the image size: 0.25 of 800 columns is 200 and 0.1 of
    // 600 rows is 60. The radius stays in pixels.
    bool relative;
    cv::Point expected;

    friend void PrintTo(const CircleCase& c, std::ostream* os) { *os << c.title; }
};

class CircleCentre : public testing::TestWithParam<CircleCase>
{
};
}

// 10.5 becomes 11 and 2.5 becomes 3, where rounding to even would give 10 and 2. Values beyond int
// saturate: 1e12 ends at INT_MAX, and -2147483647.5 rounds to -2147483648, which is INT_MIN
// itself. A NaN lands on INT_MIN too. A centre far outside is no error and leaves the image blank.
TEST_P(CircleCentre, IsRoundedWithHalvesAwayFromZero)
{
    Circle circle(GetParam().centre, 5, red, 1, GetParam().relative);
    Drawn drawn(circle, blank());
    cv::Mat expected = blank();
    cv::circle(expected, GetParam().expected, 5, red, 1, cv::LINE_8);
    EXPECT_TRUE(samePixels(drawn.pixels(), expected));
    EXPECT_EQ(drawn.unit.getStatus(), UnitStatusOk);
}

INSTANTIATE_TEST_SUITE_P(
    Centres, CircleCentre,
    testing::Values(CircleCase{"RelativeMiddle", {0.5, 0.5}, true, {400, 300}},
                    CircleCase{"RelativeRadiusNotScaled", {0.25, 0.1}, true, {200, 60}},
                    CircleCase{"AbsoluteHalvesUp", {10.5, 2.5}, false, {11, 3}},
                    CircleCase{"AbsoluteNegativeHalfAway", {-2.5, 0}, false, {-3, 0}},
                    CircleCase{"FarOutsideIsClipped", {1e12, -1e12}, false, {INT_MAX, INT_MIN}},
                    // Regression: rounding this centre negated INT_MIN.
                    CircleCase{"HalfBelowTheIntRangeIsItsLowEnd", {-2147483647.5, 10}, false, {INT_MIN, 10}},
                    CircleCase{"NoNumberIsFarOutside", {std::nan(""), 10}, false, {INT_MIN, 10}}),
    NamedByTitle());

TEST(Ellipse, IsDrawnInItsBoxAndNothingIsReported)
{
    const cv::RotatedRect box(cv::Point2f(400, 300), cv::Size2f(300, 100), 30);
    Morvane::CV::Ellipse ellipse(box, red, 2);
    Drawn drawn(ellipse, blank());
    cv::Mat expected = blank();
    cv::ellipse(expected, box, red, 2, cv::LINE_8);
    EXPECT_TRUE(samePixels(drawn.pixels(), expected));
    EXPECT_EQ(drawn.unit.getStatusMessage(), "");
}

TEST(DrawModels, TraceTheirDrawCallsToQtsDebugOutput)
{
    Circle circle(cv::Point2d(1, 1), 1, red, 1, false);
    // Ends beyond the 4 x 4 image, yet its trace is expected, so a refused draw is traced as well.
    Line outside(cv::Point(0, 0), cv::Point(900, 0), red, 1);
    Morvane::CV::Rectangle rectangle(cv::Point(0, 0), cv::Point(1, 1), red, 1);
    Morvane::CV::Ellipse ellipse(cv::RotatedRect(cv::Point2f(2, 2), cv::Size2f(2, 2), 0), red, 1);
    QtMessageRecorder recorder;
    for (iDrawModel* model : std::initializer_list<iDrawModel*>{&circle, &outside, &rectangle, &ellipse}) {
        Drawn drawn(*model, blank(4, 4));
    }
    // Four models leave three texts, since Ellipse writes none.
    EXPECT_EQ(recorder.texts(),
              (QList<QString>{"Circle::draw", "Line::draw(ImgOpenCV *input)", "Rectangle::draw(ImgOpenCV *input)"}));
    for (const QtMessageRecorder::Message& m : recorder.messages()) {
        EXPECT_EQ(m.type, QtDebugMsg);
        EXPECT_EQ(m.category, "default");
    }
}

namespace
{
struct ModelCase
{
    const char* title;
    std::function<iDrawModel*()> make;
    // Key of the class in the instance counters; left empty in the table whose test does not look
    // at it.
    QString countedName;

    friend void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.title; }
};

class EveryModel : public testing::TestWithParam<ModelCase>
{
};
}

TEST_P(EveryModel, IsCountedUnderItsNameAndRefusesANullImage)
{
    // Must precede the factory call, because changes() reports differences from this moment.
    CounterSnapshot counts;
    std::unique_ptr<iDrawModel> model(GetParam().make());
    EXPECT_EQ(counts.changes().value(GetParam().countedName), 1) << counts.describeChanges();

    Draw unit(model.get());
    unit.calculate(nullptr);
    EXPECT_EQ(unit.getStatusMessage(), "4Draw: input image is NULL");
    model.reset();
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}

INSTANTIATE_TEST_SUITE_P(
    Models, EveryModel,
    testing::Values(
        ModelCase{"Circle", [] { return new Circle(cv::Point2d(1, 1), 1, red, 1, false); }, "Circle"},
        ModelCase{"Line", [] { return new Line(cv::Point(0, 0), cv::Point(1, 1), red, 1); }, "Line"},
        ModelCase{"Rectangle",
                  [] { return new Morvane::CV::Rectangle(cv::Point(0, 0), cv::Point(1, 1), red, 1); },
                  "Morvane::CV::Rectangle"},
        ModelCase{"Ellipse",
                  [] {
                      return new Morvane::CV::Ellipse(cv::RotatedRect(cv::Point2f(1, 1), cv::Size2f(1, 1), 0), red,
                                                      1);
                  },
                  "Morvane::CV::Ellipse"},
        ModelCase{"ImgDraw",
                  [] {
                      ImgOpenCV picture(colourPicture);
                      return new ImgDraw(&picture, cv::Rect(0, 0, 2, 2));
                  },
                  "ImgDraw"}),
    NamedByTitle());

TEST(ImgDraw, PastesAResizedCopyOfThePictureIntoTheArea)
{
    const cv::Mat original = randomPicture(23, 37, CV_8UC3);
    ImgOpenCV picture(original);
    ImgDraw model(&picture, cv::Rect(10, 10, 100, 50));
    // Blackening the picture after construction shows that the model took its own copy. The
    // expected pixels still come from original, so this also rests on the wrapper not sharing its
    // pixels with that matrix.
    picture.getData()->setTo(cv::Scalar(0, 0, 0));
    Drawn drawn(model, blank());

    cv::Mat expected = blank();
    cv::Mat resized;
    cv::resize(original, resized, cv::Size(100, 50), 0, 0, cv::INTER_LINEAR);
    resized.copyTo(expected(cv::Rect(10, 10, 100, 50)));
    EXPECT_EQ(drawn.unit.getStatus(), UnitStatusOk) << drawn.message();
    EXPECT_TRUE(samePixels(drawn.pixels(), expected)) << "columns 10..109 and rows 10..59, the rest untouched";
}

TEST(ImgDraw, ShowsItsPictureInItsWindow)
{
    ImgOpenCV picture(randomPicture(20, 30, CV_8UC3));
    ImgDraw model(&picture, cv::Rect(0, 0, 5, 5));
    // getWindowProperty returns -1 for a window that does not exist, so this shows that building
    // the model opened it. The test needs an OpenCV whose highgui can open windows.
    EXPECT_GE(cv::getWindowProperty("ImgDraw::ImgDraw", cv::WND_PROP_AUTOSIZE), 0);
}

TEST(ImgDraw, PastesNothingForAReporterThatFailedBefore)
{
    ImgOpenCV picture(randomPicture(8, 8, CV_8UC3));
    ImgDraw model(&picture, cv::Rect(10, 10, 20, 20));
    ImgOpenCV image(blank());
    Draw unit(&model);
    // The status is set before the first draw. ImgDraw then pastes nothing, while Rectangle draws
    // under the same condition, so the models differ in what an earlier error means to them.
    unit.setStatusMessage(UnitStatusError, "earlier");
    unit.calculate(&image);
    EXPECT_EQ(unit.getStatusMessage(), "4Draw: earlier");
    EXPECT_TRUE(samePixels(*image.getDataConst(), blank()));
}

namespace
{
class WithoutAReporter : public testing::TestWithParam<ModelCase>
{
};
}

// Regression: Line and ImgDraw drew nothing for a NULL reporter, while the
// other models drew. Without a reporter nothing is reported; what is drawn
// is what a reporter would see drawn.
TEST_P(WithoutAReporter, AModelDrawsWhatItDrawsWithOne)
{
    // Two models come from one factory instead of one model drawing twice, because a draw can
    // change its model: Rectangle keeps its clamped corners.
    std::unique_ptr<iDrawModel> reported(GetParam().make());
    Drawn withReporter(*reported, blank());

    std::unique_ptr<iDrawModel> unreported(GetParam().make());
    ImgOpenCV image(blank());
    unreported->draw(nullptr, &image);
    EXPECT_TRUE(samePixels(*image.getDataConst(), withReporter.pixels())) << withReporter.message();
    unreported->draw(nullptr, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Models, WithoutAReporter,
    testing::Values(
        ModelCase{"LineInside", [] { return line({3, 4}, {700, 500}, 2); }, ""},
        ModelCase{"LineOutside", [] { return line({0, 0}, {800, 10}); }, ""},
        ModelCase{"LineRefusedByOpenCV", [] { return line({0, 0}, {9, 9}, 0); }, ""},
        ModelCase{"ImgDrawInside", [] { return imgDraw(colourPicture, {10, 10, 100, 50}); }, ""},
        ModelCase{"ImgDrawOutside", [] { return imgDraw(colourPicture, {0, 0, 800, 600}); }, ""},
        ModelCase{"ImgDrawOneChannelPicture", [] { return imgDraw(randomPicture(8, 8, CV_8UC1), inside); }, ""},
        ModelCase{"Circle", [] { return new Circle(cv::Point2d(0.5, 0.5), 40, red, 3, true); }, ""},
        ModelCase{"CircleRefusedByOpenCV", [] { return new Circle(cv::Point2d(5, 5), -1, red, 1, false); }, ""},
        ModelCase{"Rectangle",
                  [] { return new Morvane::CV::Rectangle(cv::Point(-5, 10), cv::Point(900, 700), red, 3); }, ""},
        ModelCase{"Ellipse",
                  [] {
                      return new Morvane::CV::Ellipse(cv::RotatedRect(cv::Point2f(400, 300), cv::Size2f(300, 100), 30),
                                                      red, 2);
                  },
                  ""}),
    NamedByTitle());
