/*
 * Pins what FatAnalysisMock returns in place of a real analysis: points calculated only from the
 * width and height of two image files. The tests write small files, pass their paths through a
 * RecognitionInput to setInput, call compute and then read the records from getOutput. Output is
 * null until a compute succeeds, and a failing compute leaves the earlier output in place. Missing
 * files, files that hold no image, empty paths and a FIFO must all make compute return false.
 */
#include "carvanta/CoreModels/RecognitionInput.h"
#include "carvanta/CoreModels/iImageOutput.h"
#include "carvanta/CoreModels/iRecognitionOutput.h"
#include "carvanta/UnitModels/FatAnalysisMock.h"
#include "samples/CounterSnapshot.h"
#include "samples/HostileFiles.h"
#include "samples/TempDir.h"
#include "support/PointCheck.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <memory>
#include <string>

using PointCheck::expectPoint;

namespace
{
class FatAnalysisMockTest : public testing::Test
{
protected:
    // An image file of that size, by name in the test's directory.
    QString imageOfSize(const std::string& name, int cols, int rows)
    {
        const std::string path = dir.file(name);
        // cv::Mat takes rows before columns, the reverse of this method's parameters. EXPECT is
        // used because a fatal ASSERT can't stand in a function that returns a value.
        EXPECT_TRUE(cv::imwrite(path, cv::Mat(rows, cols, CV_8UC3, cv::Scalar(10, 20, 30))));
        return QString::fromStdString(path);
    }

    RecognitionInput inputOf(const QString& path1, const QString& path2)
    {
        RecognitionInput input;
        input.setPath1(path1);
        input.setPath2(path2);
        return input;
    }

    // GoogleTest builds a new fixture for each test, so file names can't clash between tests.
    TempDir dir;
};

// Checks the fields that are not calculated: the path repeats the input, the status code is 1, and
// id and weight are -1.
void expectNewRecordFields(iImageOutput* image, const QString& path)
{
    EXPECT_EQ(image->getPath(), path);
    EXPECT_EQ(image->getStatusCode(), 1);
    EXPECT_EQ(image->getId(), -1);
    EXPECT_EQ(image->getWeight(), -1);
}
}

TEST_F(FatAnalysisMockTest, GivesFixedPointsMadeFromTheImageSizes)
{
    const QString path1 = imageOfSize("first.png", 800, 600);
    const QString path2 = imageOfSize("second.png", 800, 600);
    RecognitionInput input = inputOf(path1, path2);
    // Taken after the input exists, so that only what the analysis creates can change the counts.
    const CounterSnapshot snapshot;
    {
        const std::unique_ptr<iFatAnalysis> analysis(new FatAnalysisMock);
        EXPECT_EQ(analysis->getOutput(), nullptr);
        analysis->setInput(&input);
        // Changing the input after setInput must have no effect: the record is still expected to
        // carry the original path1, so the mock can't be reading the caller's object at compute
        // time.
        input.setPath1("changed after setInput");
        ASSERT_TRUE(analysis->compute());
        iImageOutput* image1 = analysis->getOutput()->getImage1();
        iImageOutput* image2 = analysis->getOutput()->getImage2();
        ASSERT_NE(image1, nullptr);
        ASSERT_NE(image2, nullptr);
        // For 800 x 600 the column is 800 / 2 = 400 and the middle row 600 / 4 = 150. The first
        // image has no third point, hence -1 throughout, while the second has one at row 600 / 2 =
        // 300.
        expectPoint(image1->getPoint1(), 400, 10, 100);
        expectPoint(image1->getPoint2(), 400, 150, 100);
        expectPoint(image1->getPoint3(), -1, -1, -1);
        expectPoint(image2->getPoint1(), 400, 0, 100);
        expectPoint(image2->getPoint2(), 400, 150, 100);
        expectPoint(image2->getPoint3(), 400, 300, 100);
        expectNewRecordFields(image1, path1);
        expectNewRecordFields(image2, path2);
    }
    // The mock is not counted, and what it made is gone with it.
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}

TEST_F(FatAnalysisMockTest, TruncatesTheQuotientsOfOddSizes)
{
    RecognitionInput input = inputOf(imageOfSize("odd.png", 801, 601), imageOfSize("small.png", 5, 7));
    FatAnalysisMock analysis;
    analysis.setInput(&input);
    ASSERT_TRUE(analysis.compute());
    // Integer division drops the remainder: 801 / 2 = 400 and 601 / 4 = 150. For the 5 x 7 image
    // it gives 5 / 2 = 2, 7 / 4 = 1 and 7 / 2 = 3.
    expectPoint(analysis.getOutput()->getImage1()->getPoint2(), 400, 150, 100);
    expectPoint(analysis.getOutput()->getImage2()->getPoint2(), 2, 1, 100);
    expectPoint(analysis.getOutput()->getImage2()->getPoint3(), 2, 3, 100);
}

TEST_F(FatAnalysisMockTest, AnUnreadableImageFailsAndKeepsTheEarlierOutput)
{
    const QString readable = imageOfSize("readable.png", 640, 480);
    FatAnalysisMock analysis;
    // Only the second path is bad, so this also shows that a readable first image alone leaves no
    // half-filled output.
    RecognitionInput missing2 = inputOf(readable, readable + ".missing");
    analysis.setInput(&missing2);
    EXPECT_FALSE(analysis.compute());
    EXPECT_EQ(analysis.getOutput(), nullptr);

    RecognitionInput both = inputOf(readable, readable);
    analysis.setInput(&both);
    ASSERT_TRUE(analysis.compute());
    iRecognitionOutput* earlier = analysis.getOutput();

    const std::string notAnImage = dir.file("text.png");
    HostileFiles::write(notAnImage, {'n', 'o', ' ', 'i', 'm', 'a', 'g', 'e'});
    // Three ways to be unreadable: no such file, a file whose text can't be decoded despite its
    // .png name, and a null path.
    for (const QString& unreadable : {readable + ".missing", QString::fromStdString(notAnImage), QString()}) {
        RecognitionInput first = inputOf(unreadable, readable);
        analysis.setInput(&first);
        EXPECT_FALSE(analysis.compute()) << unreadable.toStdString();
        // The same object must still be there, with its contents intact: 640 / 2 = 320 and 480 / 4
        // = 120 come from the last successful run.
        ASSERT_EQ(analysis.getOutput(), earlier);
        expectPoint(earlier->getImage1()->getPoint2(), 320, 120, 100);
        EXPECT_EQ(earlier->getImage1()->getPath(), readable);
    }
}

TEST_F(FatAnalysisMockTest, ComputeWithoutInputFails)
{
    FatAnalysisMock analysis;
    // Without a preceding setInput, compute reports failure by its return value and creates no
    // output.
    EXPECT_FALSE(analysis.compute());
    EXPECT_EQ(analysis.getOutput(), nullptr);
}

// A host's test must not hang on a path that names no regular file.
TEST_F(FatAnalysisMockTest, AFifoIsRefusedWithoutWaitingForAWriter)
{
    const std::string fifo = dir.file("fifo.png");
    HostileFiles::makeFifo(fifo);
    // Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
    // here does. The second file is a valid image, so the refusal can only come from the FIFO.
    RecognitionInput input = inputOf(QString::fromStdString(fifo), imageOfSize("other.png", 8, 8));
    FatAnalysisMock analysis;
    analysis.setInput(&input);
    EXPECT_FALSE(analysis.compute());
}
