/*
 * Checks a segment, which is a matrix with an offset inside a larger image, then the selection of
 * source pixels through that matrix as a mask, and last a container of deep copies. Selection runs
 * from two tables: accepted rows carry a function that computes the expected pixels from the
 * covered region, refused rows carry the log line that must appear beside a null result. The log
 * sink and the counter snapshot are set up after the inputs are built, so that they see the
 * selection alone. Ownership is checked along the way: selections and container copies belong to
 * the caller.
 */
#include "lumivex/Data/ImgOpenCVContainer.h"
#include "lumivex/Data/ImgSegment.h"
#include "samples/CounterSnapshot.h"
#include "samples/HostileFiles.h"
#include "samples/TempDir.h"
#include "support/LogCheck.h"
#include "support/PixelCompare.h"
#include "support/RandomImage.h"
#include "support/RecordingLogSink.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

// A host's own segment class: the log names the run-time type.
class MarkedSegment : public ImgSegment
{
public:
    using ImgSegment::ImgSegment;
};

namespace
{
// Values that differ from pixel to pixel and from channel to channel.
cv::Mat numbered(int rows, int cols, int type)
{
    return RandomImage::uniform(rows, cols, type, 109, 1, 200);
}

// Scalar::all gives the value to all channels, so a three-channel mask is filled in full and not
// just in its first plane. The value must fit the type: 0xFFFF needs the 16-bit one.
cv::Mat maskOf(int rows, int cols, int value, int type = CV_8UC1)
{
    return cv::Mat(rows, cols, type, cv::Scalar::all(value));
}
}

TEST(ImgSegment, KnowsWhereItLiesAndDescribesItself)
{
    ImgSegment plain;
    EXPECT_EQ(plain.offset(), cv::Point(0, 0));
    // An empty name still leaves its separating space, hence the two blanks after "Segment".
    EXPECT_EQ(plain.toString(), "Segment  Position(0,0) Size(0,0)");

    cv::Mat pixels = numbered(3, 5, CV_8UC1);
    ImgSegment segment(pixels, cv::Point(7, 2));
    // Zeroing the caller's matrix after construction exposes shared pixels: a segment that kept
    // only a header would now count no non-zero value.
    pixels.setTo(0);
    EXPECT_NE(cv::countNonZero(*segment.getDataConst()), 0) << "the matrix constructor copies";
    segment.setName("left");
    // The matrix is built as 3 rows by 5 columns, while the text gives width before height, so the
    // size reads (5,3). The position is x before y in the same way.
    EXPECT_EQ(segment.toString(), "Segment left Position(7,2) Size(5,3)");
    // Ranges are in the coordinates of the larger image and exclude their end: columns 7 to 7 + 5
    // = 12, rows 2 to 2 + 3 = 5.
    EXPECT_EQ(segment.getColRange(), cv::Range(7, 12));
    EXPECT_EQ(segment.getRowRange(), cv::Range(2, 5));

    // A negative offset is legal for a segment by itself, and the column range becomes -4 to -4 +
    // 5 = 1. It is the selection that refuses it.
    segment.setOffset(cv::Point(-4, 10));
    EXPECT_EQ(segment.toString(), "Segment left Position(-4,10) Size(5,3)");
    EXPECT_EQ(segment.getColRange(), cv::Range(-4, 1));
}

TEST(ImgSegment, AMissingFileGivesAnEmptySegmentAtItsOffset)
{
    RecordingLogSink log;
    ImgSegment segment(std::string("/no/such/segment.png"), cv::Point(3, 4));
    EXPECT_TRUE(segment.getDataConst()->empty());
    EXPECT_EQ(segment.offset(), cv::Point(3, 4));
    ASSERT_EQ(log.records().size(), 1);
    // The record names the base class ImgOpenCV although a segment is being built. The leading 9
    // is the length of the name, as the compiler writes it in a mangled type name.
    EXPECT_EQ(log.records().first().className, "9ImgOpenCV");
    EXPECT_EQ(log.records().first().text, "File: /no/such/segment.png could not be found.");
}

// The path constructor reads as the image's does: a FIFO without writer
// gives an empty segment at once, without a log entry.
TEST(ImgSegment, AFifoGivesAnEmptySegmentSilently)
{
    TempDir dir;
    const std::string path = dir.file("fifo.png");
    HostileFiles::makeFifo(path);
    RecordingLogSink log;
    // Opening a FIFO for reading normally blocks until a writer appears, so a plain open would
    // make this test hang instead of fail.
    ImgSegment segment(path, cv::Point(3, 4));
    EXPECT_TRUE(segment.getDataConst()->empty());
    EXPECT_EQ(segment.offset(), cv::Point(3, 4));
    EXPECT_TRUE(log.records().isEmpty());
}

namespace
{
// One accepted selection. The mask must lie inside the source at the given offset, because the
// test cuts the same rectangle out of the source itself.
struct Selection
{
    const char* title;
    cv::Mat source;
    cv::Mat mask;
    cv::Point offset;
    // The masked region as the result must hold it.
    std::function<cv::Mat(const cv::Mat& region)> expected;

    // GoogleTest finds this by argument-dependent lookup and shows the title in its messages
    // instead of a dump of the struct.
    friend void PrintTo(const Selection& s, std::ostream* os) { *os << s.title; }
};

class SegmentSelection : public testing::TestWithParam<Selection>
{
};

// ANDing with a mask that has all bits set changes nothing: v & 255 is v for bytes, v & 0xFFFF for
// 16-bit values.
cv::Mat unchanged(const cv::Mat& region)
{
    return region.clone();
}

cv::Mat black(const cv::Mat& region)
{
    return cv::Mat::zeros(region.size(), region.type());
}

// The left half of the mask is 255, the right half 0x0F.
cv::Mat halvesMask()
{
    cv::Mat mask = maskOf(4, 6, 0x0F);
    // colRange excludes its end, so columns 0, 1 and 2 become 255. It is a view on the same
    // pixels, so setTo writes into the mask itself.
    mask.colRange(0, 3).setTo(255);
    return mask;
}

cv::Mat halvesApplied(const cv::Mat& region)
{
    cv::Mat expected = region.clone();
    // A view into the clone: the AND below writes its result through it into expected.
    cv::Mat right = expected.colRange(3, 6);
    // The high four bits are cleared, so 171 becomes 11. Scalar::all matters here, since a plain
    // Scalar(0x0F) would hold 0 for the second and third channel and blacken them.
    cv::bitwise_and(right, cv::Scalar::all(0x0F), right);
    return expected;
}
}

TEST_P(SegmentSelection, TakesTheMaskedPixelsUnderTheSegment)
{
    const Selection& c = GetParam();
    const ImgOpenCV source(c.source);
    const ImgSegment segment(c.mask, c.offset);
    RecordingLogSink log;

    // The selection is a new object owned by the caller, so the smart pointer releases it even
    // when the assertion below ends the test.
    std::unique_ptr<ImgSegment> selected(segment.selectDataFromSource(source));
    ASSERT_NE(selected, nullptr);
    EXPECT_TRUE(log.records().isEmpty());
    const cv::Mat region = c.source(cv::Rect(c.offset, c.mask.size()));
    EXPECT_TRUE(PixelCompare::samePixels(*selected->getDataConst(), c.expected(region)));
    EXPECT_EQ(selected->offset(), c.offset);
    EXPECT_TRUE(selected->getName().empty());
    // The check bites at offset (0,0), where a mere view of the source would start at the same
    // address as the source.
    EXPECT_NE(selected->getDataConst()->data, source.getDataConst()->data);
    EXPECT_TRUE(PixelCompare::samePixels(*segment.getDataConst(), c.mask));
}

// The row at {26, 15} is the boundary case: 26 + 4 columns is 30 and 15 + 5 rows is 20, exactly
// the size of the source, so an end equal to the size must still be accepted.
INSTANTIATE_TEST_SUITE_P(
    Masks, SegmentSelection,
    testing::Values(Selection{"mask of 255 on one channel", numbered(20, 30, CV_8UC1), maskOf(5, 4, 255), {3, 6},
                              unchanged},
                    Selection{"mask of 255 on three channels", numbered(20, 30, CV_8UC3), maskOf(5, 4, 255),
                              {0, 0}, unchanged},
                    Selection{"mask of 0 on three channels", numbered(20, 30, CV_8UC3), maskOf(5, 4, 0), {10, 2},
                              black},
                    Selection{"mask of 0 on one channel", numbered(20, 30, CV_8UC1), maskOf(5, 4, 0), {1, 1}, black},
                    Selection{"each plane ANDed with the mask", numbered(10, 10, CV_8UC3), halvesMask(), {2, 3},
                              halvesApplied},
                    Selection{"exactly covering the last column and row", numbered(20, 30, CV_8UC3),
                              maskOf(5, 4, 255), {26, 15}, unchanged},
                    Selection{"the whole source", numbered(20, 30, CV_8UC1), maskOf(20, 30, 255), {0, 0},
                              unchanged},
                    Selection{"16-bit source and mask", numbered(8, 8, CV_16UC3), maskOf(4, 6, 0xFFFF, CV_16UC1),
                              {1, 2}, unchanged}));

namespace
{
// One refused selection and the record it must leave in the log.
struct Refusal
{
    const char* title;
    cv::Mat source;
    cv::Mat mask;
    cv::Point offset;
    // The line number expected in the record. Rows refused for the same kind of reason share it,
    // such as 72 for both column overflows, so moving those checks in the segment's source means
    // changing this table.
    int line;
    const char* text;

    friend void PrintTo(const Refusal& r, std::ostream* os) { *os << r.title; }
};

class SegmentRefusal : public testing::TestWithParam<Refusal>
{
};
}

TEST_P(SegmentRefusal, LogsOneFailureAndReturnsNull)
{
    const Refusal& c = GetParam();
    const ImgOpenCV source(c.source);
    const MarkedSegment segment(c.mask, c.offset);
    RecordingLogSink log;
    // Taken after the inputs exist, so a counted object left behind by the refused selection would
    // show up as a change.
    CounterSnapshot counts;

    EXPECT_EQ(segment.selectDataFromSource(source), nullptr);
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
    ASSERT_EQ(log.records().size(), 1);
    LogCheck::expectRecord(log.records().first(), LogLevel::Failure, "Data\\ImgSegment", "13MarkedSegment",
                           "selectDataFromSource", c.line, c.text);
    EXPECT_TRUE(PixelCompare::samePixels(*segment.getDataConst(), c.mask));
    EXPECT_TRUE(PixelCompare::samePixels(*source.getDataConst(), c.source));
}

// Overflow messages give offset plus mask size against the source size: 95 + 10 = 105 > 100. The
// offset 2147483647 plus 10 gives 2147483657, which does not fit a 32-bit int, so the sum has to
// be formed in a wider type. Depths appear as OpenCV's codes: 0 for 8-bit unsigned, 2 for 16-bit
// unsigned, 5 for float.
INSTANTIATE_TEST_SUITE_P(
    Messages, SegmentRefusal,
    testing::Values(
        Refusal{"columns past the source", numbered(50, 100, CV_8UC1), maskOf(10, 10, 255), {95, 0}, 72,
                "Segment select data from source cols overflow: 105 > 100"},
        Refusal{"rows past the source", numbered(50, 100, CV_8UC3), maskOf(10, 10, 255), {0, 41}, 78,
                "Segment select data from source rows overflow: 51 > 50"},
        Refusal{"an offset at the end of the int range", numbered(50, 100, CV_8UC1), maskOf(10, 10, 255),
                {2147483647, 0}, 72, "Segment select data from source cols overflow: 2147483657 > 100"},
        Refusal{"three-channel mask", numbered(50, 100, CV_8UC3), maskOf(10, 10, 255, CV_8UC3), {0, 0}, 83,
                "Segment select data from source this mat different number of channels: 3"},
        Refusal{"four-channel source", numbered(50, 100, CV_8UC4), maskOf(10, 10, 255), {0, 0}, 103,
                "Segment select data from source unprocessable number of channels: 4"},
        Refusal{"two-channel source", numbered(50, 100, CV_8UC2), maskOf(10, 10, 255), {5, 5}, 103,
                "Segment select data from source unprocessable number of channels: 2"},
        // Offsets before the source and masks of another depth reached OpenCV, which threw.
        Refusal{"negative column offset", numbered(50, 100, CV_8UC1), maskOf(10, 10, 255), {-1, 0}, 69,
                "Segment select data from source negative offset: -1,0"},
        Refusal{"negative row offset", numbered(50, 100, CV_8UC3), maskOf(10, 10, 255), {3, -20}, 69,
                "Segment select data from source negative offset: 3,-20"},
        Refusal{"8-bit mask on a 16-bit source", numbered(50, 100, CV_16UC3), maskOf(10, 10, 255), {0, 0}, 106,
                "Segment select data from source this mat different depth: 0 != 2"},
        Refusal{"float mask on an 8-bit source", numbered(50, 100, CV_8UC1), maskOf(10, 10, 1, CV_32FC1), {0, 0},
                106, "Segment select data from source this mat different depth: 5 != 0"}));

TEST(ImgSegment, IsCountedAndTheSelectionBelongsToTheCaller)
{
    CounterSnapshot snapshot;
    const ImgOpenCV source(numbered(10, 10, CV_8UC1));
    ImgSegment* segment = new ImgSegment(maskOf(2, 2, 255), cv::Point(1, 1));
    EXPECT_EQ(snapshot.changes().value("ImgSegment"), 1);
    // The source lies on the stack and is not counted, and the segment counts under its own class
    // without adding to its base class.
    EXPECT_FALSE(snapshot.changes().contains("ImgOpenCV"));

    ImgSegment* selected = segment->selectDataFromSource(source);
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(snapshot.changes().value("ImgSegment"), 2);
    delete selected;
    // Deleting through the base pointer must still take the count off ImgSegment, or the final
    // comparison fails.
    ImgOpenCV* asImage = segment;
    delete asImage;
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}

TEST(ImgOpenCVContainer, HoldsUnnamedDeepCopiesInOrder)
{
    ImgOpenCVContainer container;
    EXPECT_TRUE(container.getData().isEmpty());
    EXPECT_TRUE(container.getCopies().isEmpty());

    ImgOpenCV first(numbered(3, 4, CV_8UC1));
    first.setName("first");
    // Cloned now because the image itself is set to zero after it has been appended.
    const cv::Mat firstPixels = first.getDataConst()->clone();
    const cv::Mat second = numbered(5, 2, CV_16UC3);
    container.append(first);
    // The temporary dies at the end of this statement, so the container has to keep pixels of its
    // own.
    container.append(ImgOpenCV(second));
    first.getData()->setTo(0);

    const QList<cv::Mat*> held = container.getData();
    ASSERT_EQ(held.size(), 2);
    EXPECT_TRUE(PixelCompare::samePixels(*held[0], firstPixels));
    EXPECT_TRUE(PixelCompare::samePixels(*held[1], second));
    // Comparing the lists compares pointers, so equality means that both calls returned the same
    // matrices.
    EXPECT_EQ(container.getData(), held) << "the held matrices themselves, not copies";

    QList<cv::Mat*> copies = container.getCopies();
    ASSERT_EQ(copies.size(), 2);
    for (int i = 0; i < copies.size(); ++i) {
        EXPECT_TRUE(PixelCompare::samePixels(*copies[i], *held[i]));
        EXPECT_NE(copies[i]->data, held[i]->data);
        // The copies are the caller's to delete, while the matrices from getData() stay with the
        // container.
        delete copies[i];
    }
}

TEST(ImgOpenCVContainer, EachHeldImageIsCountedUntilClearedOrDestroyed)
{
    CounterSnapshot snapshot;
    const ImgOpenCV image(numbered(2, 2, CV_8UC1));
    ImgOpenCVContainer* container = new ImgOpenCVContainer;
    container->append(image);
    container->append(image);
    EXPECT_EQ(snapshot.changes().value("ImgOpenCVContainer"), 1);
    // The image on the stack is not counted, so the 2 stands for the two objects the container
    // made, one for each append of the same image.
    EXPECT_EQ(snapshot.changes().value("ImgOpenCV"), 2);

    container->clear();
    EXPECT_TRUE(container->getData().isEmpty());
    EXPECT_FALSE(snapshot.changes().contains("ImgOpenCV"));

    // The container stays usable after clear(). This image is left inside so that the destructor
    // has something to release.
    container->append(image);
    EXPECT_EQ(snapshot.changes().value("ImgOpenCV"), 1);
    delete container;
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}
