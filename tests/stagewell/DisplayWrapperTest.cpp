#include "lumivex/Data/ImgOpenCV.h"
#include "stagewell/Base/Result.h"
#include "stagewell/Models/ShowImageNameWrapper.h"
#include "stagewell/Models/ShowImageWrapper.h"
#include "support/NamedByTitle.h"
#include "support/RandomImage.h"
#include "support/RecordingLogSink.h"
#include "support/ShownWindow.h"
#include "support/StepContract.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

// The display step opens real windows of OpenCV's Qt back-end on the
// offscreen platform of the test environment; each test uses window names
// of its own.
namespace
{
ImgOpenCV contractImage(cv::Mat(3, 3, CV_8UC3, cv::Scalar::all(4)));

void publishImage(Result& result)
{
    result.setToMap("Frame", &contractImage);
}

class DisplaySteps : public testing::Test
{
protected:
    void TearDown() override { ShownWindow::closeAll(); }

    // One run on a fresh Result holding the image under "Frame" (none for NULL).
    Result& run(iWrapper& step, ImgOpenCV* image)
    {
        results.emplace_back(std::make_unique<Result>());
        Result& result = *results.back();
        if (image != nullptr) {
            result.setToMap("Frame", image);
        }
        WrapperBase::runStep(&step, &result);
        return result;
    }

    ImgOpenCV picture{RandomImage::uniform(24, 32, CV_8UC3, 40)};
    const RecordingLogSink quiet;
    std::vector<std::unique_ptr<Result>> results;
};
}

STEP_CONTRACT_TESTS(
    DisplayStepContract,
    StepContract{"ShowImage", "ShowImageWrapper", "ShowImageWrapper", "ShowImage", {"Frame"}, {},
                 [] { return new ShowImageWrapper("contract window", "Frame", true); }, publishImage,
                 [] { EXPECT_EQ(ShownWindow::named("contract window"), nullptr); }},
    StepContract{"ShowImageName", "ShowImageNameWrapper", "ShowImageNameWrapper", "", {"Frame"}, {},
                 [] { return new ShowImageNameWrapper("Frame"); }, publishImage, nullptr});

TEST_F(DisplaySteps, ShowsTheImageInItsWindowAndClosesItWithItself)
{
    auto step = std::make_unique<ShowImageWrapper>("watched", "Frame", true);
    EXPECT_EQ(ShownWindow::named("watched"), nullptr);
    EXPECT_EQ(run(*step, &picture).getStatusFlag(), 0);
    QWidget* window = ShownWindow::named("watched");
    ASSERT_NE(window, nullptr);
    run(*step, &picture);
    EXPECT_EQ(ShownWindow::named("watched"), window);

    step.reset();
    EXPECT_EQ(ShownWindow::named("watched"), nullptr);
}

TEST_F(DisplaySteps, AStepThatShowedNothingClosesNoWindow)
{
    ShowImageWrapper shown("shared name", "Frame", true);
    run(shown, &picture);
    {
        ShowImageWrapper idle("shared name", "Frame", true);
        ShowImageWrapper disabled("shared name", "Frame", false);
        run(disabled, &picture);
    }
    EXPECT_NE(ShownWindow::named("shared name"), nullptr);
}

TEST_F(DisplaySteps, ADisabledStepReadsNothingAndOpensNothing)
{
    ShowImageWrapper step("disabled", "Frame", false);
    Result& missing = run(step, nullptr);
    EXPECT_EQ(missing.getStatusFlag(), 0);
    EXPECT_EQ(missing.getStatusMsg(), "");
    run(step, &picture);
    EXPECT_EQ(ShownWindow::named("disabled"), nullptr);
}

// The display only watches: its refusal never stops a run, and the unit,
// never reset, shows nothing from then on.
TEST_F(DisplaySteps, AnImageTheUnitRefusesLeavesTheRunGoingAndTheWindowUnopened)
{
    ShowImageWrapper step("refused", "Frame", true);
    ImgOpenCV empty;
    EXPECT_EQ(run(step, &empty).getStatusFlag(), 0);
    EXPECT_EQ(run(step, &picture).getStatusFlag(), 0);
    EXPECT_EQ(ShownWindow::named("refused"), nullptr);
}

namespace
{
struct NameLineCase
{
    const char* title;
    std::string name;
    std::string line;

    friend void PrintTo(const NameLineCase& c, std::ostream* os) { *os << c.title; }
};

class ShowImageNameLines : public testing::TestWithParam<NameLineCase>
{
};
}

INSTANTIATE_TEST_SUITE_P(
    Names, ShowImageNameLines,
    testing::Values(NameLineCase{"Named", "left", "Image: left\n"}, NameLineCase{"Unnamed", "", "Image: \n"},
                    // Written byte for byte, not converted.
                    NameLineCase{"BytesAsTheyAre", "Bild \xC3\xBC \xFF", "Image: Bild \xC3\xBC \xFF\n"}),
    NamedByTitle());

TEST_P(ShowImageNameLines, WriteOneLineToStandardOutput)
{
    ImgOpenCV image;
    image.setName(GetParam().name);
    Result result;
    result.setToMap("Frame", &image);
    ShowImageNameWrapper step("Frame");
    testing::internal::CaptureStdout();
    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), GetParam().line);
    EXPECT_EQ(result.getStatusFlag(), 0);
}

TEST(ShowImageNameWrapper, WritesNothingWithoutItsImage)
{
    const RecordingLogSink quiet;
    Result result;
    ShowImageNameWrapper step("Frame");
    testing::internal::CaptureStdout();
    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(result.getStatusFlag(), 1);
}

namespace
{
// Lets a test read the step's own unit, which the Result never hears of.
class ShowImageWrapperWithUnitStatus : public ShowImageWrapper
{
public:
    using ShowImageWrapper::ShowImageWrapper;
    QString unitStatus() const { return QString::number(unit->getStatus()) + " " + unit->getStatusMessage(); }
};
}

// Regression: without a display the step's first show ended the process
// inside Qt. Now its unit holds status 1 with the reason, and, the display
// only watching, the run goes on with the flag 0.
TEST(ShowImageWrapperDeathTest, WithoutADisplayTheRunGoesOn)
{
    ChildProcess::expectToSeeWithoutDisplay([] {
        ImgOpenCV image(cv::Mat(4, 4, CV_8UC3, cv::Scalar::all(9)));
        Result result;
        result.setToMap("Frame", &image);
        ShowImageWrapperWithUnitStatus step("server", "Frame", true);
        WrapperBase::runStep(&step, &result);
        WrapperBase::runStep(&step, &result);
        return ChildProcess::Seen{
            QString::number(result.getStatusFlag()) + " " + result.getStatusMsg() + "| " + step.unitStatus(),
            "0 | 1 9ShowImage: Error from ShowImage::show(QString name, ImgOpenCV* image): no window can open: no "
            "display: DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are not set"};
    });
}
