/*
 * Runs CheckImage over generated images and compares the code it returns with the expected status.
 * The table of cases covers one accepted image, sizes that are off by one, turned or empty, and
 * labels that don't match exactly. Two further tests pin what callers rely on: the returned
 * pointer leads to one int that later calls on the same object overwrite, and the pixels stay
 * unchanged.
 */
#include "carvanta/CoreModels/CarvantaStatus.h"
#include "carvanta/CoreModels/CheckImage.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "samples/OverlayImageMaker.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
struct Case
{
    const char* title;
    // A function rather than a finished matrix, so the image is built when its test runs and not
    // while the cases are registered.
    std::function<cv::Mat()> image;
    int code;

    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.title; }
};

class CheckImageCodes : public testing::TestWithParam<Case>
{
};

TEST_P(CheckImageCodes, GiveTheStatusOfTheImage)
{
    ImgOpenCV image(GetParam().image());
    CheckImage unit;
    const int* code = unit.check(&image);
    // Must stop the test on null, because the next line dereferences the pointer.
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(*code, GetParam().code);
    // The unit's own status stays 0 even for a refused image: the verdict travels only through the
    // returned code.
    EXPECT_EQ(unit.getStatus(), 0);
}

// Every wrong size carries a label that reads "8.3": the size is tested
// before the label is read.
INSTANTIATE_TEST_SUITE_P(
    MadeImages, CheckImageCodes,
    testing::Values(Case{"accepted", [] { return OverlayImageMaker().image(); }, Carvanta::Status::StatusOk},
                    Case{"799 columns", [] { return OverlayImageMaker().size(799, 600).image(); },
                         Carvanta::Status::StatusWrongSize},
                    Case{"599 rows", [] { return OverlayImageMaker().size(800, 599).image(); },
                         Carvanta::Status::StatusWrongSize},
                    Case{"turned", [] { return OverlayImageMaker().size(600, 800).image(); },
                         Carvanta::Status::StatusWrongSize},
                    Case{"empty", [] { return cv::Mat(); }, Carvanta::Status::StatusWrongSize},
                    Case{"blank label", [] { return OverlayImageMaker().label("").image(); },
                         Carvanta::Status::StatusLabelMismatch},
                    Case{"label 8.30", [] { return OverlayImageMaker().label("8.30").image(); },
                         Carvanta::Status::StatusLabelMismatch},
                    Case{"label 8.2", [] { return OverlayImageMaker().label("8.2").image(); },
                         Carvanta::Status::StatusLabelMismatch},
                    Case{"label 83", [] { return OverlayImageMaker().label("83").image(); },
                         Carvanta::Status::StatusLabelMismatch}),
    [](const testing::TestParamInfo<Case>& info) { return std::to_string(info.index); });
}

TEST(CheckImage, EveryCallOverwritesTheSameCode)
{
    CheckImage unit;
    ImgOpenCV accepted(OverlayImageMaker().image());
    ImgOpenCV small(OverlayImageMaker().size(10, 10).image());
    int* first = unit.check(&accepted);
    EXPECT_EQ(*first, 1);
    int* second = unit.check(&small);
    // Both calls return the same address, so the 1 read through first has become -1. A caller that
    // needs an earlier result has to copy the int before checking again.
    EXPECT_EQ(second, first);
    EXPECT_EQ(*first, -1);
}

TEST(CheckImage, LeavesTheImageAsItWas)
{
    CheckImage unit;
    const cv::Mat pixels = OverlayImageMaker().image();
    ImgOpenCV image(pixels);
    unit.check(&image);
    // The comparison gives 255 at each differing pixel, so a count of 0 means equality.
    // countNonZero takes a single channel only, which the generated image must therefore have.
    EXPECT_EQ(cv::countNonZero(*image.getData() != pixels), 0);
}
