/*
 * Checks which keys a sub-matrix step reads for each form of its constructor, and what it stores
 * or reports. A parameterized test publishes an image, a rectangle and two corners under the keys
 * of its case, runs a newly made step and compares the stored cut-out with the same region of a
 * numbered image. Separate tests cover ownership of the unit, a region outside the image and
 * repeated runs. The Result holds pointers to the inputs, so these must stay alive until the run
 * is over.
 */
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Operations/SubMatrix.h"
#include "stagewell/Base/Result.h"
#include "stagewell/Models/SubMatrixWrapper.h"
#include "support/NamedByTitle.h"
#include "support/PixelCompare.h"
#include "support/StepContract.h"
#include "support/StoredImage.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <functional>
#include <memory>
#include <string>

namespace
{
// 6 rows and 8 columns, every pixel a different value.
cv::Mat numberedImage()
{
    cv::Mat m(6, 8, CV_8UC1);
    for (int r = 0; r < m.rows; ++r) {
        for (int c = 0; c < m.cols; ++c) {
            // With fewer than ten columns, the tens give the row and the units the column: row 2,
            // column 1 holds 21. The largest value is 57, so the cast to uchar loses nothing and a
            // region cut from the wrong place cannot match.
            m.at<uchar>(r, c) = static_cast<uchar>(r * 10 + c);
        }
    }
    return m;
}

// What a case puts into the Result: the image, a rectangle and two corners,
// each under the key the case gives (none when the key is empty).
struct Published
{
    // The rectangle and the corners describe different regions, so the pixels stored show which of
    // the two the step used.
    ImgOpenCV image{numberedImage()};
    cv::Rect_<int> rect{2, 1, 3, 4};
    cv::Point_<int> topLeft{1, 2};
    cv::Point_<int> rightBottom{5, 4};
};

// The keys say where the test publishes its inputs, which can differ from the keys handed to the
// constructor in make. A key left empty here withholds that input, which is how the cases with
// missing inputs are built.
struct KeyCase
{
    const char* title;
    // A factory rather than a step, so the step is built inside the test that runs and frees it.
    std::function<SubMatrixWrapper*()> make;
    const char* imageKey;
    const char* rectKey;
    const char* topLeftKey;
    const char* rightBottomKey;
    const char* outKey;
    // The region expected under outKey; empty when the run fails.
    cv::Rect expectedRegion;
    const char* expectedMessage;

    friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.title; }
};

class SubMatrixWrapperKeys : public testing::TestWithParam<KeyCase>
{
};

void publish(Result& result, const char* key, void* pointer)
{
    if (*key != '\0') {
        result.setToMap(key, pointer);
    }
}

const cv::Rect rectRegion(2, 1, 3, 4);
// The bottom right corner is exclusive: from (1, 2) to (5, 4) the width is 5 - 1 = 4 and the
// height 4 - 2 = 2, which covers columns 1 to 4 and rows 2 to 3.
const cv::Rect cornerRegion(1, 2, 4, 2);
// A default rectangle has no area, and the test takes an empty region to mean that the run must
// fail.
const cv::Rect failed;
}

TEST_P(SubMatrixWrapperKeys, ReadsItsKeysAndStoresTheCutOut)
{
    const KeyCase& c = GetParam();
    Published values;
    Result result;
    publish(result, c.imageKey, &values.image);
    publish(result, c.rectKey, &values.rect);
    publish(result, c.topLeftKey, &values.topLeft);
    publish(result, c.rightBottomKey, &values.rightBottom);
    std::unique_ptr<SubMatrixWrapper> step(c.make());
    // Attaches the Result and runs the step in one call. The step does not own the inputs, which
    // are still held by the local values.
    WrapperBase::runStep(step.get(), &result);

    EXPECT_EQ(result.getStatusMsg(), c.expectedMessage);
    if (c.expectedRegion.empty()) {
        EXPECT_EQ(result.getStatusFlag(), 1);
        // A failed run must leave the output key unset, not set to null.
        EXPECT_FALSE(result.contains(c.outKey));
        return;
    }
    ASSERT_EQ(result.getStatusFlag(), 0);
    const ImgOpenCV* cut = static_cast<ImgOpenCV*>(result.getFromMap(c.outKey));
    ASSERT_NE(cut, nullptr);
    EXPECT_TRUE(PixelCompare::samePixels(*cut->getDataConst(), numberedImage()(c.expectedRegion)));
}

// Empty keys fall back to the defaults in both forms. With three keys the length of the middle one
// matters: empty reads "InputRect" and "Rc" is used as a rectangle key, but the single character
// "R" leads to corners with empty keys, and the run fails although a rectangle is published under
// "R". Where corners are published next to a rectangle key they are ignored, even when the
// rectangle is missing. If several inputs are missing, the message names the last one read:
// without image and top left corner it is "InputTopLeft".
INSTANTIATE_TEST_SUITE_P(
    Cases, SubMatrixWrapperKeys,
    testing::Values(
        KeyCase{"OneArgumentDefaults", [] { return new SubMatrixWrapper(new SubMatrix); }, "SubMatrixInput", "",
                "InputTopLeft", "InputRightBottom", "SubMatrixOutput", cornerRegion, ""},
        KeyCase{"CornerKeysGiven", [] { return new SubMatrixWrapper(new SubMatrix, "Img", "TL", "BR", "Out"); },
                "Img", "", "TL", "BR", "Out", cornerRegion, ""},
        KeyCase{"EmptyTopLeftTakesItsDefault",
                [] { return new SubMatrixWrapper(new SubMatrix, "Img", "", "BR", "Out"); }, "Img", "",
                "InputTopLeft", "BR", "Out", cornerRegion, ""},
        KeyCase{"CornerFormAllKeysEmpty", [] { return new SubMatrixWrapper(new SubMatrix, "", "", "", ""); },
                "SubMatrixInput", "", "InputTopLeft", "InputRightBottom", "SubMatrixOutput", cornerRegion, ""},
        KeyCase{"RectangleKeysGiven", [] { return new SubMatrixWrapper(new SubMatrix, "Img", "Rect", "Out"); },
                "Img", "Rect", "TL", "BR", "Out", rectRegion, ""},
        KeyCase{"RectangleFormThreeEmptyKeys", [] { return new SubMatrixWrapper(new SubMatrix, "", "", ""); },
                "SubMatrixInput", "InputRect", "", "", "SubMatrixOutput", rectRegion, ""},
        KeyCase{"TwoCharacterRectKeySelectsTheRectangle",
                [] { return new SubMatrixWrapper(new SubMatrix, "Img", "Rc", "Out"); }, "Img", "Rc", "", "", "Out",
                rectRegion, ""},
        KeyCase{"OneCharacterRectKeySelectsEmptyCorners",
                [] { return new SubMatrixWrapper(new SubMatrix, "Img", "R", "Out"); }, "Img", "R", "", "", "Out",
                failed,
                "I/O Error from SubMatrixWrapper:  is NULL - Additional error info: Attempt to retrieve empty key"},
        KeyCase{"BottomRightMissing", [] { return new SubMatrixWrapper(new SubMatrix); }, "SubMatrixInput", "",
                "InputTopLeft", "", "SubMatrixOutput", failed,
                "I/O Error from SubMatrixWrapper: InputRightBottom is NULL - Additional error info: key missing"},
        KeyCase{"RectangleMissing", [] { return new SubMatrixWrapper(new SubMatrix, "Img", "Rect", "Out"); }, "Img",
                "", "TL", "BR", "Out", failed,
                "I/O Error from SubMatrixWrapper: Rect is NULL - Additional error info: key missing"},
        KeyCase{"ImageAndCornerMissingNameTheLast", [] { return new SubMatrixWrapper(new SubMatrix); }, "", "", "",
                "InputRightBottom", "SubMatrixOutput", failed,
                "I/O Error from SubMatrixWrapper: InputTopLeft is NULL - Additional error info: key missing"}),
    NamedByTitle());

TEST(SubMatrixWrapper, IdCountedNameAndOwnershipOfTheUnit)
{
    EXPECT_EQ(SubMatrixWrapper::getClassName(), "SubMatrixWrapper");
    // The helper gets a factory, so it builds the step itself. The last argument names the unit
    // class that is counted along with the step.
    StepContract::expectIdAndCountsOf([] { return new SubMatrixWrapper(new SubMatrix, "Img", "Rect", "Out"); },
                                      "SubMatrixWrapper", "SubMatrixWrapper", {"SubMatrix"});
}

TEST(SubMatrixWrapper, RegionOutsideTheImageIsTheUnitsFailure)
{
    Published values;
    // Columns 6 to 8 need a right edge of 6 + 3 = 9, one more than the 8 columns. The rows end at
    // 1 + 2 = 3 and fit, so the message is about the horizontal axis.
    values.rect = cv::Rect_<int>(6, 1, 3, 2);
    Result result;
    result.setToMap("Img", &values.image);
    result.setToMap("Rect", &values.rect);
    SubMatrixWrapper step(new SubMatrix, "Img", "Rect", "Out");
    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(result.getStatusFlag(), 1);
    EXPECT_EQ(result.getStatusMsg(), "Error from SubMatrixWrapper - Additional error info: 9SubMatrix: SubMatrix "
                                     "bottom right horizontal axis (9) coords out of range (0 - 8)");
    EXPECT_FALSE(result.contains("Out"));
}

TEST(SubMatrixWrapper, EveryRunStoresTheUnitsSameImageWithTheNewRegion)
{
    Published values;
    Result result;
    result.setToMap("Img", &values.image);
    result.setToMap("Rect", &values.rect);
    SubMatrixWrapper step(new SubMatrix, "Img", "Rect", "Out");
    WrapperBase::runStep(&step, &result);
    const void* first = result.getFromMap("Out");
    // The Result holds the address of this rectangle, so changing it here is enough for the next
    // run and no key is set again. The new region is the whole image.
    values.rect = cv::Rect_<int>(0, 0, 8, 6);
    WrapperBase::runStep(&step, &result);
    ASSERT_EQ(result.getStatusFlag(), 0);
    // The address stays the same while the pixels change, so code that keeps the pointer from an
    // earlier run sees the later region. A copy is needed to keep the earlier one.
    EXPECT_EQ(result.getFromMap("Out"), first);
    EXPECT_TRUE(PixelCompare::samePixels(*values.image.getDataConst(), StoredImage::pixels(result, "Out")));
}
