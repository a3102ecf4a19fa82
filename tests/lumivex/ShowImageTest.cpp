/*
 * Runs ShowImage units against real OpenCV windows and looks the resulting Qt widgets up by name,
 * so the tests see what the user would see. The images come from picture(), the lookups go through
 * ShownWindow, and the fixture closes the windows after each test. The cases follow a unit from
 * construction, which opens nothing, through show() and its failures to its destructor, which may
 * take down only a window the unit itself opened under its own name.
 */
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Operations/ShowImage.h"
#include "samples/CounterSnapshot.h"
#include "support/PixelCompare.h"
#include "support/RandomImage.h"
#include "support/ShownWindow.h"

#include <gtest/gtest.h>

#include <QToolBar>
#include <QWidget>

#include <opencv2/core.hpp>
#include <opencv2/highgui.hpp>

#include <memory>
#include <string>
#include <utility>

// These tests open real windows of OpenCV's Qt back-end on the offscreen
// platform of the test environment. Each uses window names of its own.
namespace
{
// Opened with the unit's flags: no extended tool bar, fixed to the image's size.
bool isPlain(QWidget* window)
{
    // A widget whose minimum and maximum sizes are equal cannot be resized.
    return window->findChildren<QToolBar*>().isEmpty() && window->minimumSize() == window->maximumSize();
}

ImgOpenCV picture()
{
    return ImgOpenCV(RandomImage::uniform(24, 32, CV_8UC3, 30));
}

class ShowImageTest : public testing::Test
{
protected:
    // Runs even when an ASSERT has left the test body early, so a window cannot stay open for the
    // next test.
    void TearDown() override { ShownWindow::closeAll(); }
};
}

TEST_F(ShowImageTest, OpensItsPlainWindowAtTheFirstShowOnly)
{
    ImgOpenCV image = picture();
    // A deep copy: a plain cv::Mat copy would share the pixels and so follow any change made by
    // show().
    const cv::Mat before = image.getDataConst()->clone();
    ShowImage show("first show");
    EXPECT_EQ(ShownWindow::named("first show"), nullptr);

    iShow* asInterface = &show;
    asInterface->show(&image);
    EXPECT_EQ(show.getStatus(), 0);
    QWidget* window = ShownWindow::named("first show");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(isPlain(window));

    show.show(&image);
    // The same widget pointer shows that the second call reused the window.
    EXPECT_EQ(ShownWindow::named("first show"), window);
    EXPECT_TRUE(PixelCompare::samePixels(*image.getDataConst(), before));
}

TEST_F(ShowImageTest, TheNameIsHandedOnAsUtf8)
{
    ImgOpenCV image = picture();
    // The bytes C3 BC are the UTF-8 form of one letter, u with diaeresis.
    ShowImage show(QString::fromUtf8("Bild \xC3\xBC"));
    show.show(&image);
    EXPECT_NE(ShownWindow::named(QString::fromUtf8("Bild \xC3\xBC")), nullptr);
}

TEST_F(ShowImageTest, AMissingImageOpensNothingUntilReset)
{
    ShowImage show("missing");
    show.show(nullptr);
    EXPECT_EQ(show.getStatus(), 1);
    EXPECT_EQ(show.getStatusMessage(), "9ShowImage: image is NULL");

    ImgOpenCV image = picture();
    // The status 1 left by the null image makes the unit ignore this good one.
    show.show(&image);
    EXPECT_EQ(ShownWindow::named("missing"), nullptr);
    show.reset();
    show.show(&image);
    EXPECT_NE(ShownWindow::named("missing"), nullptr);
}

TEST_F(ShowImageTest, TheFirstNameUsedGetsThePlainWindowAndOnlyItsOwnNameIsDestroyed)
{
    ImgOpenCV image = picture();
    auto show = std::make_unique<ShowImage>("own name");
    show->show("other name", &image);
    QWidget* other = ShownWindow::named("other name");
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(isPlain(other));
    EXPECT_EQ(ShownWindow::named("own name"), nullptr);

    // OpenCV opens the unit's own window with its defaults.
    show->show(&image);
    QWidget* own = ShownWindow::named("own name");
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(isPlain(own));

    // This is the reset() of unique_ptr, which deletes the unit, not the unit's own reset() that
    // clears its status.
    show.reset();
    EXPECT_EQ(ShownWindow::named("own name"), nullptr);
    EXPECT_EQ(ShownWindow::named("other name"), other);
}

TEST_F(ShowImageTest, AUnitThatShowedNothingDestroysNoWindow)
{
    ImgOpenCV image = picture();
    ShowImage keeper("kept");
    keeper.show(&image);
    {
        // Both units bear the name of keeper's window but opened none, so their destructors at the
        // end of this block must leave it alone.
        ShowImage idle("kept");
        ShowImage refused("kept");
        refused.show(nullptr);
    }
    EXPECT_NE(ShownWindow::named("kept"), nullptr);
}

// OpenCV throws "NULL guiReceiver" on destroying a window once the last one
// has gone; that must not leave the destructor.
TEST_F(ShowImageTest, DestroyingAfterTheHostClosedEveryWindowDoesNotThrow)
{
    ImgOpenCV image = picture();
    auto closedByHost = std::make_unique<ShowImage>("closed by host");
    auto closedFirst = std::make_unique<ShowImage>("closed first");
    closedByHost->show(&image);
    closedFirst->show(&image);
    closedFirst.reset();
    cv::destroyWindow("closed by host");
    // Proves that OpenCV really is in its throwing state, without which the next expectation would
    // show nothing.
    ASSERT_THROW(cv::destroyWindow("closed by host"), cv::Exception) << "OpenCV refuses after the last window";
    EXPECT_NO_THROW(closedByHost.reset());
}

TEST_F(ShowImageTest, AnImageOpenCVCannotShowSetsStatusOneInsteadOfThrowing)
{
    const std::pair<int, const char*> refusals[] = {
        {CV_8UC2,
         "Unspecified error: Invalid number of channels in input image: 'VScn::contains(scn)' where 'scn' is 2"},
        {CV_32SC1, "Assertion failed: src_depth != CV_16F && src_depth != CV_32S"},
        {CV_8UC(5),
         "Unspecified error: Invalid number of channels in input image: 'VScn::contains(scn)' where 'scn' is 5"}};
    for (const auto& [type, reason] : refusals) {
        ImgOpenCV image(cv::Mat::zeros(4, 4, type));
        // A new unit for each type, as the status of one refusal would block the next show.
        ShowImage show("unshowable");
        EXPECT_NO_THROW(show.show(&image));
        EXPECT_EQ(show.getStatus(), 1);
        EXPECT_EQ(show.getStatusMessage().toStdString(),
                  "9ShowImage: image was refused by cv::imshow (image has type=" + std::to_string(type) + "): " + reason);
    }
}

TEST_F(ShowImageTest, IsCounted)
{
    CounterSnapshot snapshot;
    iShow* show = new ShowImage("counted");
    EXPECT_EQ(snapshot.changes().value("ShowImage"), 1);
    delete show;
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}
