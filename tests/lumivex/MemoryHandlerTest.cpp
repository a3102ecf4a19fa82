/*
 * Tests the two ways of choosing the image a unit will write to. One handler returns the caller's
 * image itself, so the unit's changes reach the caller; the other copies the input into a buffer
 * of its own and returns that, so the input survives. BitwiseNot serves as the unit that does the
 * writing. Both handlers pass null on as null, leaving the refusal to the unit.
 */
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Memory/ImageChangeHandler.h"
#include "lumivex/Memory/ImageCopyHandler.h"
#include "lumivex/Operations/BitwiseNot.h"
#include "samples/CounterSnapshot.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

TEST(ImageChangeHandler, GivesTheCallersOwnImageSoTheUnitChangesIt)
{
    ImgOpenCV image(cv::Mat(2, 2, CV_8UC1, cv::Scalar(15)));
    ImageChangeHandler handler;
    iImageMemoryHandler* asStepsTakeIt = &handler;
    ImgOpenCV* target = asStepsTakeIt->get(&image);
    EXPECT_EQ(target, &image);
    BitwiseNot().calculate(target);
    // 255 - 15 is 240: the caller's own pixels were inverted.
    EXPECT_EQ(image.getDataConst()->at<uchar>(0, 0), 240);
    EXPECT_EQ(handler.get(nullptr), nullptr);
}

TEST(ImageCopyHandler, ReusesOneBufferThatNeverReachesTheInputs)
{
    ImgOpenCV first(cv::Mat(2, 2, CV_8UC1, cv::Scalar(1)));
    ImgOpenCV second(cv::Mat(3, 1, CV_8UC3, cv::Scalar(2, 3, 4)));
    second.setName("second");
    ImageCopyHandler handler;

    ImgOpenCV* buffer = handler.get(&first);
    ASSERT_NE(buffer, &first);
    EXPECT_EQ(handler.get(&second), buffer);
    // cv::Size takes the width first, so 3 rows by 1 column is Size(1, 3). The buffer has taken on
    // the second image's size and type, but not its name.
    EXPECT_EQ(buffer->getDataConst()->size(), cv::Size(1, 3));
    EXPECT_EQ(buffer->getDataConst()->at<cv::Vec3b>(2, 0), cv::Vec3b(2, 3, 4));
    EXPECT_EQ(buffer->getName(), "");

    BitwiseNot().calculate(buffer);
    // Writes straight into the buffer's pixels. Had the handler copied only the cv::Mat header,
    // the buffer would share its pixels with second, and the next check would see the change.
    buffer->getData()->setTo(cv::Scalar(9, 9, 9));
    EXPECT_EQ(second.getDataConst()->at<cv::Vec3b>(2, 0), cv::Vec3b(2, 3, 4));
    EXPECT_EQ(first.getDataConst()->at<uchar>(0, 0), 1);
}

TEST(ImageCopyHandler, EmptyInputGivesAnEmptyBuffer)
{
    ImgOpenCV image(cv::Mat(2, 2, CV_8UC1, cv::Scalar(1)));
    ImgOpenCV empty;
    ImageCopyHandler handler;
    // Fills the buffer first, so that pixels left over from this call would show after the empty
    // input.
    handler.get(&image);
    EXPECT_TRUE(handler.get(&empty)->getDataConst()->empty());
}

TEST(ImageCopyHandler, NullInputGivesNullSoTheUnitRefusesItAndTheBufferIsKept)
{
    ImgOpenCV image(cv::Mat(2, 2, CV_8UC1, cv::Scalar(7)));
    ImageCopyHandler handler;
    ImgOpenCV* buffer = handler.get(&image);
    ImgOpenCV* target = handler.get(nullptr);
    EXPECT_EQ(target, nullptr);
    BitwiseNot unit;
    unit.calculate(target);
    EXPECT_EQ(unit.getStatus(), UnitStatusError);
    EXPECT_EQ(unit.getStatusMessage(), "10BitwiseNot: input image is NULL");
    EXPECT_EQ(buffer->getDataConst()->at<uchar>(1, 1), 7);
}

TEST(MemoryHandlers, AreCountedAndReleasedThroughTheStepsInterface)
{
    CounterSnapshot snapshot;
    iImageMemoryHandler* change = new ImageChangeHandler;
    iImageMemoryHandler* copy = new ImageCopyHandler;
    ImgOpenCV image(cv::Mat(2, 2, CV_8UC1, cv::Scalar(7)));
    copy->get(&image);
    EXPECT_EQ(snapshot.changes().value("ImageChangeHandler"), 1);
    EXPECT_EQ(snapshot.changes().value("ImageCopyHandler"), 1);
    EXPECT_FALSE(snapshot.changes().contains("ImgOpenCV"));
    // Deleting through the interface runs the derived destructors only if the interface's own is
    // virtual; otherwise the counts would not return to the snapshot.
    delete change;
    delete copy;
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}
