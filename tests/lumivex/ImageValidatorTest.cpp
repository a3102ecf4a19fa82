/*
 * Runs the checks of ImageValidator on small images and compares the status they leave in a Unit
 * with the exact expected text. A validator is given an image, the unit to report to and the name
 * used for the image in messages; its checks can be chained. The table of cases gives each check a
 * fresh unit, while the two tests at the end look at what happens when a unit already holds a
 * failure. The status lives in the unit, so validators sharing a unit also share the first
 * failure.
 */
#include "lumivex/Base/Unit.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Validators/ImageValidator.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <cctype>
#include <functional>

namespace
{
// Built anew for each test. The images vary the 3 by 4 one-channel grey image, so that a case can
// choose which properties differ. colourTaller differs in both rows and channels, which is what
// the test of the checking order needs.
struct Images
{
    ImgOpenCV empty;
    ImgOpenCV grey{cv::Mat(3, 4, CV_8UC1, cv::Scalar(0))};
    ImgOpenCV colourTaller{cv::Mat(5, 4, CV_8UC3, cv::Scalar(0))};
    ImgOpenCV greyWider{cv::Mat(3, 6, CV_8UC1, cv::Scalar(0))};
    ImgOpenCV grey16{cv::Mat(3, 4, CV_16UC1, cv::Scalar(0))};
    ImgOpenCV colour{cv::Mat(3, 4, CV_8UC3, cv::Scalar(0))};
    ImgOpenCV colourWithoutRows = withoutRows();

    // OpenCV empties a matrix made with zero rows, so the rows are cut from
    // the header of a real one.
    static ImgOpenCV withoutRows()
    {
        ImgOpenCV image(cv::Mat(2, 4, CV_8UC3, cv::Scalar(0)));
        // Only the header changes: cols stays 4 while rows becomes 0. The check for zero cols
        // therefore passes, and the one for zero rows can be reached.
        image.getData()->rows = 0;
        return image;
    }
};

// A check to run and the status text it should leave, without the unit name in front.
struct Case
{
    const char* title;
    std::function<void(Images&, Unit&)> check;
    const char* message; // empty: the check passes

    // Test output shows the title, since a std::function has no readable form.
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.title; }
};

class ValidatorMessages : public testing::TestWithParam<Case>
{
};

TEST_P(ValidatorMessages, SetTheUnitsStatusWithTheExactText)
{
    Images images;
    Unit unit("4Unit");
    GetParam().check(images, unit);
    const QString expected = GetParam().message;
    if (expected.isEmpty()) {
        // The message is printed if a check that should pass has failed, which tells which rule
        // refused the image.
        EXPECT_EQ(unit.getStatus(), UnitStatusOk) << unit.getStatusMessage().toStdString();
    } else {
        EXPECT_EQ(unit.getStatus(), UnitStatusError);
        // The unit puts its own name and a colon before the validator's text.
        EXPECT_EQ(unit.getStatusMessage(), "4Unit: " + expected);
    }
}

// Messages are compared letter for letter, spacing included, so changing a text in the validator
// means changing it here. Type numbers are OpenCV's: the depth plus 8 for each channel after the
// first. CV_8UC1 is 0, CV_16UC1 is 2, and CV_8UC3 is 0 + 2 * 8 = 16.
INSTANTIATE_TEST_SUITE_P(
    EveryCheck, ValidatorMessages,
    testing::Values(
        Case{"null", [](Images&, Unit& u) { ImageValidator(nullptr, &u, "input1").notNull(); }, "input1 is NULL"},
        Case{"empty reports cols first", [](Images& i, Unit& u) { ImageValidator(&i.empty, &u, "img1").notNull(); },
             "img1 has zero cols"},
        Case{"no rows",
             [](Images& i, Unit& u) { ImageValidator(&i.colourWithoutRows, &u, "image").notNull(); },
             "image has zero rows"},
        Case{"not null passes", [](Images& i, Unit& u) { ImageValidator(&i.grey, &u, "image").notNull(); }, ""},
        Case{"channels",
             [](Images& i, Unit& u) { ImageValidator(&i.grey, &u, "input").notNull().hasChannels(3); },
             "input has wrong number of image channels(input has 1 channels instedOf 3 channels)"},
        Case{"one channel",
             [](Images& i, Unit& u) { ImageValidator(&i.colour, &u, "input").notNull().oneChannel(); },
             "input has wrong number of image channels(input has 3 channels instedOf 1 channels)"},
        Case{"rows",
             [](Images& i, Unit& u) { ImageValidator(&i.grey, &u, "input1").sameRows(&i.colourTaller, "input2"); },
             "input1 rows count does not match(input1 has 3 rows and input2 has 5 rows)"},
        Case{"cols",
             [](Images& i, Unit& u) { ImageValidator(&i.grey, &u, "input1").sameCols(&i.greyWider, "input2"); },
             "input1 cols count does not match(input1 has 4 cols and input2 has 6 cols)"},
        Case{"channels compared",
             [](Images& i, Unit& u) { ImageValidator(&i.grey, &u, "input1").sameChannels(&i.colour, "input2"); },
             "Number of channels of input1 does not match(input1 has 1channels and input2 has 3channels)"},
        Case{"type", [](Images& i, Unit& u) { ImageValidator(&i.grey16, &u, "input").hasType(CV_8UC1); },
             "input has wrong type of image data(input has type=2 instedOf type = 0)"},
        Case{"type 16 passes for 8-bit colour",
             [](Images& i, Unit& u) { ImageValidator(&i.colour, &u, "input").hasType(16); }, ""},
        Case{"type compared",
             [](Images& i, Unit& u) { ImageValidator(&i.grey, &u, "input1").sameType(&i.grey16, "input2"); },
             "input1 type count does not match(input1 has type 0and input2 has type 2)"},
        Case{"rows before channels",
             [](Images& i, Unit& u) {
                 // The two images differ in rows (3 and 5) and in channels (1 and 3). Only the
                 // rows are reported, which fixes the order of the checks.
                 ImageValidator(&i.grey, &u, "input1").sameRowsColsChannels(&i.colourTaller, "input2");
             },
             "input1 rows count does not match(input1 has 3 rows and input2 has 5 rows)"},
        Case{"cols in rows-cols",
             [](Images& i, Unit& u) { ImageValidator(&i.grey, &u, "input1").sameRowsCols(&i.greyWider, "input2"); },
             "input1 cols count does not match(input1 has 4 cols and input2 has 6 cols)"},
        Case{"type after channels",
             [](Images& i, Unit& u) {
                 // Rows, cols and channels agree here, so the combined check gets as far as the
                 // type.
                 ImageValidator(&i.grey, &u, "input1").sameRowsColsChannelsType(&i.grey16, "input2");
             },
             "input1 type count does not match(input1 has type 0and input2 has type 2)"},
        Case{"type after rows-cols",
             [](Images& i, Unit& u) { ImageValidator(&i.grey, &u, "input1").sameRowsColsType(&i.grey16, "input2"); },
             "input1 type count does not match(input1 has type 0and input2 has type 2)"},
        Case{"all equal passes",
             [](Images& i, Unit& u) {
                 // The twin has the same shape and type but pixels of 9 instead of 0, so the check
                 // passes only if contents are not compared.
                 ImgOpenCV twin(cv::Mat(3, 4, CV_8UC1, cv::Scalar(9)));
                 ImageValidator(&i.grey, &u, "input1").notNull().sameRowsColsChannelsType(&twin, "input2");
             },
             ""},
        Case{"a missing other image fails instead of being read",
             [](Images& i, Unit& u) { ImageValidator(&i.grey, &u, "input1").sameRows(nullptr, "input2"); },
             "input2 is NULL"}),
    [](const testing::TestParamInfo<Case>& info) {
        // GoogleTest doesn't accept spaces or hyphens in these names, so they become underscores:
        // "type 16 passes for 8-bit colour" turns into type_16_passes_for_8_bit_colour. Titles
        // must still differ after this change, as test names have to be unique.
        std::string name;
        for (const char* c = info.param.title; *c != '\0'; ++c) {
            // The cast matters because isalnum is undefined for negative values, which a plain
            // char can hold.
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        }
        return name;
    });
}

TEST(ImageValidator, FirstFailureWinsAcrossValidatorsUntilReset)
{
    Images images;
    Unit unit("4Unit");
    ImageValidator first(nullptr, &unit, "input2");
    EXPECT_FALSE(first.notNull().isValid());

    ImageValidator second(&images.grey16, &unit, "input1");
    // Both checks would fail on their own, with type 2 against 0 and 1 channel against 3. Neither
    // may replace the message already in the unit.
    second.notNull().hasType(CV_8UC1).hasChannels(3);
    EXPECT_FALSE(second.isValid());
    EXPECT_EQ(unit.getStatusMessage(), "4Unit: input2 is NULL");

    unit.reset();
    // The second validator is valid again though its image is unchanged: it keeps no failure of
    // its own and asks the unit.
    EXPECT_TRUE(second.isValid());
    // With the status cleared, the same check that was ignored above now gets its message
    // recorded.
    second.hasType(CV_8UC1);
    EXPECT_EQ(unit.getStatusMessage(), "4Unit: input1 has wrong type of image data(input1 has type=2 instedOf type = 0)");
}

TEST(ImageValidator, IsValidReportsAFailureTheUnitSetItself)
{
    Images images;
    Unit unit("4Unit");
    unit.setStatusMessage(UnitStatusEndOfInput, "All files has been loaded");
    ImageValidator validator(&images.grey, &unit, "image");
    // The image itself is fine; isValid is false because the unit was already in another state
    // than Ok.
    EXPECT_FALSE(validator.notNull().isValid());
    // A passing check must not put the status back to Ok or turn it into a general error.
    EXPECT_EQ(unit.getStatus(), UnitStatusEndOfInput);
}
