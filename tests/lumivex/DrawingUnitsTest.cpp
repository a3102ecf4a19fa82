/*
 * Checks the units around the drawing models. Draw changes the caller's image in place,
 * DynamicDraw draws on a copy it owns and reuses, and Img2ImgDrawConverter turns a picture and an
 * area into an ImgDraw model it owns. Their treatment of an earlier error differs: the drawing
 * units go on, while the converter refuses until it is reset. Pixels are compared with what OpenCV
 * gives on the same small grey image.
 */
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Drawing/Draw.h"
#include "lumivex/Drawing/DynamicDraw.h"
#include "lumivex/Drawing/Img2ImgDrawConverter.h"
#include "lumivex/Drawing/Line.h"
#include "lumivex/Drawing/Rectangle.h"
#include "samples/CounterSnapshot.h"
#include "support/PixelCompare.h"
#include "support/RandomImage.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <memory>

using PixelCompare::samePixels;

namespace
{
const cv::Scalar green(0, 255, 0);
// Stands in front of the message when a unit has no name of its own, as with DynamicDraw.
const QString defaultName = "UNDEFINED location(use macro UNIT_CONSTRUCT_STRING): ";

// With 12 rows and 8 columns, x = 8 and y = 12 are the first coordinates that a Line refuses.
cv::Mat grey(int rows = 12, int cols = 8)
{
    return cv::Mat(rows, cols, CV_8UC3, cv::Scalar(40, 40, 40));
}

// Passing a cv::Mat by value copies the header and not the pixels, so the line lands in the
// caller's matrix. The calls below pass a fresh grey() and lose nothing by that.
cv::Mat withLine(cv::Mat image, cv::Point a, cv::Point b)
{
    cv::line(image, a, b, green, 1, cv::LINE_8);
    return image;
}

// The same pixels at every call.
cv::Mat picture()
{
    // Six rows by four columns, the size of the 4 x 6 area used for pasting, so no resizing alters
    // the pixels compared there.
    return RandomImage::uniform(6, 4, CV_8UC3, 6);
}
}

TEST(DynamicDraw, DrawsOnItsOwnCopyAndLeavesTheInputAlone)
{
    DynamicDraw unit;
    ImgOpenCV input(grey());
    Line line(cv::Point(1, 1), cv::Point(6, 10), green, 1);
    iBinaryOperationG<ImgOpenCV, iDrawModel, ImgOpenCV>& operation = unit;
    ImgOpenCV* drawn = operation.calculate(&input, &line);
    ASSERT_NE(drawn, nullptr);
    EXPECT_NE(drawn, &input);
    EXPECT_TRUE(samePixels(*drawn->getDataConst(), withLine(grey(), {1, 1}, {6, 10})));
    EXPECT_TRUE(samePixels(*input.getDataConst(), grey()));
    EXPECT_EQ(unit.getStatus(), UnitStatusOk);
    EXPECT_EQ(operation.getUnit(), &unit);
}

TEST(DynamicDraw, AModelFaultLeavesAnUnchangedCopyUnderTheDefaultUnitName)
{
    DynamicDraw unit;
    ImgOpenCV input(grey());
    Line line(cv::Point(0, 0), cv::Point(8, 3), green, 1);
    ImgOpenCV* drawn = unit.calculate(&input, &line);
    ASSERT_NE(drawn, nullptr);
    EXPECT_TRUE(samePixels(*drawn->getDataConst(), grey()));
    EXPECT_EQ(unit.getStatus(), UnitStatusError);
    EXPECT_EQ(unit.getStatusMessage(),
              defaultName + "Line second point horizontal axis (8) coords out of range (0 - 8)");
}

TEST(DynamicDraw, EveryCallOverwritesTheSameResultAndDrawsWhateverItsStatus)
{
    DynamicDraw unit;
    ImgOpenCV input(grey());
    Line outside(cv::Point(0, 0), cv::Point(0, 12), green, 1);
    Line first(cv::Point(0, 0), cv::Point(7, 0), green, 1);
    Line second(cv::Point(0, 11), cv::Point(7, 11), green, 1);
    ImgOpenCV* drawn = unit.calculate(&input, &first);
    // The model fault sets the status, but the unit still returns its result image, refilled from
    // the input without a line.
    EXPECT_EQ(unit.calculate(&input, &outside), drawn);
    EXPECT_EQ(unit.calculate(&input, &second), drawn);
    EXPECT_TRUE(samePixels(*drawn->getDataConst(), withLine(grey(), {0, 11}, {7, 11})))
        << "only the latest drawing";
    EXPECT_EQ(drawn->getName(), "");
    EXPECT_EQ(unit.getStatus(), UnitStatusError) << "the fault of the call before stays";
}

TEST(Draw, ChangesTheCallersImageInPlaceWhateverItsStatus)
{
    Morvane::CV::Rectangle rectangle(cv::Point(1, 1), cv::Point(5, 9), green, 1);
    Draw unit(&rectangle);
    unit.setStatusMessage(UnitStatusError, "earlier");
    ImgOpenCV image(grey());
    iUnaryOperation& operation = unit;
    operation.calculate(&image);
    cv::Mat expected = grey();
    cv::rectangle(expected, cv::Point(1, 1), cv::Point(5, 9), green, 1, cv::LINE_8);
    EXPECT_TRUE(samePixels(*image.getDataConst(), expected));
    EXPECT_EQ(unit.getStatusMessage(), "4Draw: earlier");
    EXPECT_EQ(operation.getUnit(), &unit);
}

TEST(Img2ImgDrawConverter, MakesAModelThatPastesThePicture)
{
    Img2ImgDrawConverter converter;
    ImgOpenCV source(picture());
    cv::Rect area(2, 3, 4, 6);
    ImgDraw* model = converter.calculate(&source, &area);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(converter.getStatus(), UnitStatusOk);

    ImgOpenCV image(grey());
    // The temporary unit lives to the end of this statement, and the model stays with the
    // converter, which owns it.
    Draw(model).calculate(&image);
    cv::Mat expected = grey();
    picture().copyTo(expected(area));
    EXPECT_TRUE(samePixels(*image.getDataConst(), expected));
}

namespace
{
// A converter that holds a model already.
class ConverterWithModel : public testing::Test
{
protected:
    // A failed ASSERT here keeps the test body from running with a null model.
    void SetUp() override
    {
        model = converter.calculate(&source, &area);
        ASSERT_NE(model, nullptr);
    }

    Img2ImgDrawConverter converter;
    ImgOpenCV source{picture()};
    cv::Rect area{0, 0, 2, 2};
    ImgDraw* model = nullptr;
};
}

TEST_F(ConverterWithModel, MissingAreaDropsTheModelMadeBefore)
{
    // Taken after SetUp, so the model made there belongs to the baseline and its deletion shows as
    // -1. The fixture's model pointer dangles from the next call on.
    CounterSnapshot counts;
    EXPECT_EQ(converter.calculate(&source, nullptr), nullptr);
    EXPECT_EQ(counts.changes().value("ImgDraw"), -1) << counts.describeChanges();
    EXPECT_EQ(converter.getStatus(), UnitStatusError);
    EXPECT_EQ(converter.getStatusMessage(), "20Img2ImgDrawConverter: Input 2 can not be NULL.");
}

TEST_F(ConverterWithModel, MissingPictureKeepsTheModelAndRefusesUntilReset)
{
    CounterSnapshot counts;
    // The picture is checked before the old model is dropped, hence the model survives this
    // failure but not a missing area.
    EXPECT_EQ(converter.calculate(nullptr, &area), nullptr);
    EXPECT_EQ(converter.getStatusMessage(), "20Img2ImgDrawConverter: input1 is NULL");
    EXPECT_EQ(converter.calculate(&source, &area), nullptr) << "refused while the status is set";
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();

    ImgOpenCV image(grey());
    Draw(model).calculate(&image);
    EXPECT_FALSE(samePixels(*image.getDataConst(), grey())) << "the earlier model still pastes";

    converter.reset();
    EXPECT_NE(converter.calculate(&source, &area), nullptr);
}

TEST(DrawingUnits, CountedNamesAndWhatEachOwns)
{
    // Made before the snapshot to stay out of the counts.
    Line line(cv::Point(0, 0), cv::Point(1, 1), green, 1);
    CounterSnapshot counts;
    std::unique_ptr<Draw> draw(new Draw(&line));
    std::unique_ptr<DynamicDraw> dynamic(new DynamicDraw);
    std::unique_ptr<Img2ImgDrawConverter> converter(new Img2ImgDrawConverter);
    EXPECT_EQ(counts.changes(),
              (QMap<QString, int>{{"Draw", 1}, {"DynamicDraw", 1}, {"ImgOpenCV", 1}, {"Img2ImgDrawConverter", 1}}))
        << "DynamicDraw makes its result image at once";

    ImgOpenCV source(picture());
    cv::Rect area(0, 0, 2, 2);
    converter->calculate(&source, &area);
    EXPECT_EQ(counts.changes().value("ImgDraw"), 1);
    draw.reset();
    dynamic.reset();
    converter.reset();
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}
