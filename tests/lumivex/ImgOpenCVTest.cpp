#include "lumivex/Data/ImgOpenCV.h"
#include "samples/TempDir.h"
#include "support/LogCheck.h"
#include "support/RecordingLogSink.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <fstream>

TEST(ImgOpenCV, MissingFileGivesEmptyImageAndOneFailureLog)
{
    RecordingLogSink log;
    ImgOpenCV image(std::string("/no/such/dir/picture.png"));

    EXPECT_EQ(image.getDataConst()->rows, 0);
    EXPECT_EQ(image.getDataConst()->cols, 0);
    EXPECT_TRUE(image.getName().empty());
    ASSERT_EQ(log.records().size(), 1);
    LogCheck::expectRecord(log.records().first(), LogLevel::Failure, "Data\\ImgOpenCV", "9ImgOpenCV", "ImgOpenCV",
                           35, "File: /no/such/dir/picture.png could not be found.");
}

TEST(ImgOpenCV, GreyFileIsReadAsThreeChannelColourWithoutName)
{
    TempDir dir;
    const std::string path = dir.file("grey.png");
    cv::Mat grey(4, 6, CV_8UC1, cv::Scalar(77));
    ASSERT_TRUE(cv::imwrite(path, grey));

    RecordingLogSink log;
    ImgOpenCV image(path);
    EXPECT_EQ(image.getDataConst()->type(), CV_8UC3);
    EXPECT_EQ(image.getDataConst()->size(), cv::Size(6, 4));
    EXPECT_EQ(image.getDataConst()->at<cv::Vec3b>(2, 3), cv::Vec3b(77, 77, 77));
    EXPECT_TRUE(image.getName().empty());
    EXPECT_TRUE(log.records().isEmpty());
}

TEST(ImgOpenCV, UndecodableFileGivesEmptyImageSilently)
{
    TempDir dir;
    for (const char* content : {"", "this is not a picture"}) {
        const std::string path = dir.file("broken.png");
        std::ofstream(path) << content;
        RecordingLogSink log;
        ImgOpenCV image(path);
        EXPECT_TRUE(image.getDataConst()->empty()) << "content: " << content;
        EXPECT_TRUE(log.records().isEmpty());
    }
}

TEST(ImgOpenCV, MatrixConstructorAndCopyDetachButObjectCopiesSharePixels)
{
    cv::Mat source(3, 3, CV_8UC1, cv::Scalar(1));
    ImgOpenCV original(source);
    source.setTo(9);
    EXPECT_EQ(original.getDataConst()->at<uchar>(0, 0), 1);

    ImgOpenCV shared(original);
    cv::Mat* copy = original.getCopy();
    original.getData()->setTo(5);
    EXPECT_EQ(shared.getDataConst()->at<uchar>(1, 1), 5);
    EXPECT_EQ(copy->at<uchar>(1, 1), 1);
    delete copy;
}

TEST(ImgOpenCV, SetImgWithOwnMatrixKeepsContentAndDetachesSharers)
{
    ImgOpenCV image(cv::Mat(2, 2, CV_8UC1, cv::Scalar(4)));
    image.setName("frame");
    ImgOpenCV sharer(image);
    cv::Mat* address = image.getData();

    image.setImg(*image.getData());
    EXPECT_EQ(image.getData(), address);
    EXPECT_EQ(image.getDataConst(), address);
    EXPECT_EQ(image.getName(), "frame");
    image.getData()->setTo(8);
    EXPECT_EQ(sharer.getDataConst()->at<uchar>(0, 0), 4);
    EXPECT_EQ(image.getDataConst()->at<uchar>(0, 0), 8);
}
