/*
 * Checks two image scalers: one changes an image in place, to a fixed size or by factors, and the
 * other scales a first image to the size of a second and returns a result that it owns. Tables of
 * cases feed parameterised tests, and each case makes a fresh unit. Both units report a refusal
 * through a status of 1 and a message, and a refused call blocks later ones until reset. The tests
 * therefore often run a bad call, a good call, a reset and the good call again. Resize also
 * refuses bad arguments in its constructor, and reset does not bring such a unit back to work.
 */
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Operations/Resize.h"
#include "lumivex/Operations/ResizeB.h"
#include "samples/CounterSnapshot.h"
#include "support/PixelCompare.h"
#include "support/RandomImage.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <functional>
#include <memory>
#include <ostream>

namespace
{
// The same fixed arguments go in on each call, so images differ only by the size and type asked
// for.
cv::Mat randomImage(int rows, int cols, int type)
{
    return RandomImage::uniform(rows, cols, type, 23, 0, 200);
}

// make returns a new unit that the caller owns; the test puts it in a unique_ptr at once. Sizes
// are cv::Size, so width comes first: {800, 600} is 600 rows of 800 pixels.
struct Scaling
{
    const char* title;
    std::function<Resize*()> make;
    cv::Size input;
    cv::Size output;

    friend void PrintTo(const Scaling& s, std::ostream* os) { *os << s.title; }
};

class ResizeScaling : public testing::TestWithParam<Scaling>
{
};
}

TEST_P(ResizeScaling, ScalesTheImageInPlaceKeepingItsTypeAndName)
{
    std::unique_ptr<Resize> resize(GetParam().make());
    // A unit refused by its constructor would leave the image alone, and the loop would then
    // report wrong sizes instead of the real cause.
    ASSERT_EQ(resize->getStatus(), 0);
    // One unit scales all four images without a reset between them, so a successful call must
    // leave it ready for the next.
    for (int type : {CV_8UC1, CV_8UC3, CV_16UC3, CV_32FC1}) {
        ImgOpenCV image(randomImage(GetParam().input.height, GetParam().input.width, type));
        image.setName("frame");
        const cv::Mat* matrix = image.getData();
        iUnaryOperation* asInterface = resize.get();
        asInterface->calculate(&image);
        EXPECT_EQ(resize->getStatus(), 0) << resize->getStatusMessage().toStdString();
        EXPECT_EQ(image.getDataConst()->size(), GetParam().output);
        EXPECT_EQ(image.getDataConst()->type(), type);
        // The cv::Mat object inside the image must stay the same one, so a pointer taken before
        // the call is still valid after it. Its pixels and size are what change.
        EXPECT_EQ(image.getData(), matrix);
        EXPECT_EQ(image.getName(), "frame");
    }
}

// Factors apply to each axis by itself: 2.0 and 0.25 turn a 10 x 8 image into 20 x 2.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ResizeScaling,
    testing::Values(Scaling{"to 320 x 240", [] { return new Resize(320, 240, Resize::Bilinear); }, {800, 600},
                            {320, 240}},
                    Scaling{"to a cv::Size", [] { return new Resize(cv::Size(30, 70), Resize::Bicubic); }, {800, 600},
                            {30, 70}},
                    Scaling{"by half", [] { return new Resize(0.5, 0.5, Resize::Nearest); }, {800, 600}, {400, 300}},
                    Scaling{"by 0.3 with area", [] { return new Resize(0.3, 0.3, Resize::Area); }, {10, 10}, {3, 3}},
                    Scaling{"by factors of their own", [] { return new Resize(2.0, 0.25, Resize::Lanczos); },
                            {10, 8}, {20, 2}},
                    // 1.5 and 2.5 pixels: ties go to the even number, as OpenCV rounds.
                    Scaling{"rounded half to even", [] { return new Resize(0.05, 0.05, Resize::Bilinear); },
                            {30, 50}, {2, 2}}));

TEST(Resize, NearestNeighbourDoublingRepeatsEveryPixel)
{
    const cv::Mat small = randomImage(2, 3, CV_8UC3);
    ImgOpenCV image(small);
    Resize resize(2.0, 2.0, Resize::Nearest);
    resize.calculate(&image);
    const cv::Mat& large = *image.getDataConst();
    ASSERT_EQ(large.size(), cv::Size(6, 4));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Integer division maps each 2 x 2 block to its source pixel: row 3, column 5 of the
            // large image comes from row 1, column 2 of the small one.
            EXPECT_EQ(large.at<cv::Vec3b>(y, x), small.at<cv::Vec3b>(y / 2, x / 2)) << x << ", " << y;
        }
    }
}

namespace
{
struct ConstructorRefusal
{
    const char* title;
    std::function<Resize*()> make;
    const char* message;

    friend void PrintTo(const ConstructorRefusal& r, std::ostream* os) { *os << r.title; }
};

class ResizeConstructorRefusal : public testing::TestWithParam<ConstructorRefusal>
{
};

// These texts are compared whole, so the space at the end of each is part of the expected message.
// Each names the constructor that refused, which shows that the call reached the intended
// overload.
const char* const sizeText = "Error from Resize::Resize(int newSizeX, int newSizeY, enum InterpolationType "
                             "interpolationType): Wrong image size newSizeX | newSizeY <=0 ";
const char* const sizeObjectText = "Error from Resize::Resize(cv::Size size, enum InterpolationType "
                                   "interpolationType): Wrong image size size.height | size.width <=0 ";
const char* const factorText = "Error from Resize::Resize(double scaleX, double scaleY, enum InterpolationType "
                               "interpolationType): Wrong image scale scaleX | scaleY <=0 ";

// Lets a case pass a number that is not in the enum's list, such as 7 or 99, which the compiler
// would not accept without a cast.
Resize::InterpolationType code(int value)
{
    return static_cast<Resize::InterpolationType>(value);
}
}

TEST_P(ResizeConstructorRefusal, SetsStatusOneAndNeverScales)
{
    std::unique_ptr<Resize> resize(GetParam().make());
    EXPECT_EQ(resize->getStatus(), 1);
    // The prefix has the form that GCC and Clang give to a type name at run time, the number of
    // letters and then the name: 6 for Resize, and 7 for ResizeB further down.
    EXPECT_EQ(resize->getStatusMessage(), QString("6Resize: ") + GetParam().message);

    const cv::Mat pixels = randomImage(6, 8, CV_8UC1);
    ImgOpenCV image(pixels);
    resize->calculate(&image);
    EXPECT_TRUE(PixelCompare::samePixels(*image.getDataConst(), pixels));

    // Inert for life: reset clears the status, and the unit still does nothing.
    resize->reset();
    resize->calculate(&image);
    EXPECT_TRUE(PixelCompare::samePixels(*image.getDataConst(), pixels));
    EXPECT_EQ(resize->getStatus(), 0);
    // A working unit answers a null image with status 1, as the call refusals below show. Status 0
    // here means that the refused unit returns before it looks at its argument.
    resize->calculate(nullptr);
    EXPECT_EQ(resize->getStatus(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, ResizeConstructorRefusal,
    testing::Values(
        ConstructorRefusal{"width 0", [] { return new Resize(0, 240, Resize::Bilinear); }, sizeText},
        ConstructorRefusal{"height negative", [] { return new Resize(320, -1, Resize::Nearest); }, sizeText},
        ConstructorRefusal{"cv::Size of width -1", [] { return new Resize(cv::Size(-1, 10), Resize::Bilinear); },
                           sizeObjectText},
        ConstructorRefusal{"cv::Size of height 0", [] { return new Resize(cv::Size(10, 0), Resize::Bilinear); },
                           sizeObjectText},
        ConstructorRefusal{"factor 0", [] { return new Resize(0.0, 0.5, Resize::Nearest); }, factorText},
        ConstructorRefusal{"factor negative", [] { return new Resize(0.5, -2.0, Resize::Nearest); }, factorText},
        // Codes OpenCV does not know, or that are not in the list, reached OpenCV, which threw or
        // scaled otherwise.
        ConstructorRefusal{"code 7 with a size", [] { return new Resize(10, 10, code(7)); },
                           "Error from Resize::Resize(int newSizeX, int newSizeY, enum InterpolationType "
                           "interpolationType): Unknown interpolation type 7"},
        ConstructorRefusal{"code -1 with a cv::Size", [] { return new Resize(cv::Size(10, 10), code(-1)); },
                           "Error from Resize::Resize(cv::Size size, enum InterpolationType interpolationType): "
                           "Unknown interpolation type -1"},
        ConstructorRefusal{"code 5 with factors", [] { return new Resize(0.5, 0.5, code(5)); },
                           "Error from Resize::Resize(double scaleX, double scaleY, enum InterpolationType "
                           "interpolationType): Unknown interpolation type 5"},
        ConstructorRefusal{"bad size and bad code: the size is told", [] { return new Resize(0, 10, code(99)); },
                           sizeText}));

namespace
{
// image may return null, which stands for the missing argument; otherwise the test owns what it
// returns.
struct CallRefusal
{
    const char* title;
    std::function<Resize*()> make;
    std::function<ImgOpenCV*()> image;
    const char* message;

    friend void PrintTo(const CallRefusal& r, std::ostream* os) { *os << r.title; }
};

class ResizeCallRefusal : public testing::TestWithParam<CallRefusal>
{
};
}

TEST_P(ResizeCallRefusal, SetsStatusOneAndLeavesTheImage)
{
    std::unique_ptr<Resize> resize(GetParam().make());
    std::unique_ptr<ImgOpenCV> image(GetParam().image());
    // A deep copy is needed, because a plain cv::Mat copy shares its pixels and would change along
    // with the image. A missing image gets an empty matrix that is not looked at again.
    const cv::Mat before = image ? image->getDataConst()->clone() : cv::Mat();
    resize->calculate(image.get());
    EXPECT_EQ(resize->getStatus(), 1);
    EXPECT_EQ(resize->getStatusMessage(), QString("6Resize: ") + GetParam().message);
    if (image) {
        EXPECT_TRUE(PixelCompare::samePixels(*image->getDataConst(), before));
    }

    // A failure stays until reset.
    ImgOpenCV good(randomImage(100, 100, CV_8UC1));
    // A sound image is still left at 100 x 100, because the status from the refused call is still
    // set.
    resize->calculate(&good);
    EXPECT_EQ(good.getDataConst()->size(), cv::Size(100, 100));
    resize->reset();
    resize->calculate(&good);
    EXPECT_EQ(resize->getStatus(), 0);
    // Works only while no case scales 100 x 100 to itself. The present ones give 5 x 5, 50 x 50, 4
    // x 100 and 100 x 1.
    EXPECT_NE(good.getDataConst()->size(), cv::Size(100, 100));
}

// The last two units are refused only for the image they meet. A width of 10 times 0.04 is 0.4 and
// rounds to 0, and so does a height of 20 times 0.01, which is 0.2; the same factors leave pixels
// in the larger image used after the reset.
INSTANTIATE_TEST_SUITE_P(
    Messages, ResizeCallRefusal,
    testing::Values(
        CallRefusal{"NULL image", [] { return new Resize(5, 5, Resize::Nearest); }, [] { return nullptr; },
                    "img is NULL"},
        CallRefusal{"empty image", [] { return new Resize(0.5, 0.5, Resize::Nearest); },
                    [] { return new ImgOpenCV; }, "img has zero cols"},
        // Factors that leave no column or row reached OpenCV, which threw.
        CallRefusal{"no column left", [] { return new Resize(0.04, 1.0, Resize::Bilinear); },
                    [] { return new ImgOpenCV(randomImage(20, 10, CV_8UC3)); },
                    "Error from Resize::calculate(ImgOpenCV* image): Scaled image size 0 x 20 has no pixels"},
        CallRefusal{"no row left", [] { return new Resize(1.0, 0.01, Resize::Area); },
                    [] { return new ImgOpenCV(randomImage(20, 10, CV_8UC1)); },
                    "Error from Resize::calculate(ImgOpenCV* image): Scaled image size 10 x 0 has no pixels"}));

TEST(ResizeB, ScalesTheFirstImageToTheSizeOfTheSecond)
{
    const cv::Mat first = randomImage(50, 100, CV_8UC1);
    ImgOpenCV img1(first);
    ImgOpenCV img2(randomImage(20, 10, CV_16UC3));
    const cv::Mat second = img2.getDataConst()->clone();
    ResizeB resize(ResizeB::Bilinear);
    iBinaryOperation* asInterface = &resize;
    // The returned image belongs to the unit and must not be deleted here.
    ImgOpenCV* scaled = asInterface->calculate(&img1, &img2);
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->getDataConst()->type(), CV_8UC1);
    EXPECT_EQ(scaled->getDataConst()->size(), cv::Size(10, 20));
    EXPECT_TRUE(PixelCompare::samePixels(*img1.getDataConst(), first));
    EXPECT_TRUE(PixelCompare::samePixels(*img2.getDataConst(), second));

    ImgOpenCV img3(randomImage(3, 4, CV_8UC1));
    // The second call returns the same object with new content, so a caller that needs the earlier
    // result has to copy it first. Type comes from the first argument and size from the second.
    EXPECT_EQ(resize.calculate(&img2, &img3), scaled);
    EXPECT_EQ(scaled->getDataConst()->type(), CV_16UC3);
    EXPECT_EQ(scaled->getDataConst()->size(), cv::Size(4, 3));
}

namespace
{
// The images are fixed in the test, so a case only says which of them to replace with null and
// which interpolation code to use.
struct PairRefusal
{
    const char* title;
    int code;
    bool firstMissing;
    bool secondMissing;
    const char* message;

    friend void PrintTo(const PairRefusal& r, std::ostream* os) { *os << r.title; }
};

class ResizeBRefusal : public testing::TestWithParam<PairRefusal>
{
};
}

TEST_P(ResizeBRefusal, SetsStatusOneAndReturnsNull)
{
    ImgOpenCV img1(randomImage(8, 8, CV_8UC1));
    ImgOpenCV img2(randomImage(4, 2, CV_8UC1));
    ResizeB resize(static_cast<ResizeB::InterpolationType>(GetParam().code));
    // Unlike Resize, the constructor takes an unknown code without complaint; the refusal comes
    // with the first call to calculate.
    EXPECT_EQ(resize.getStatus(), 0);
    EXPECT_EQ(resize.calculate(GetParam().firstMissing ? nullptr : &img1, GetParam().secondMissing ? nullptr : &img2),
              nullptr);
    EXPECT_EQ(resize.getStatus(), 1);
    EXPECT_EQ(resize.getStatusMessage(), QString("7ResizeB: ") + GetParam().message);
}

// The checks run in a fixed order, first image, second image, then the code, and only the first
// failure is told. The cases with two faults pin that order.
INSTANTIATE_TEST_SUITE_P(
    Messages, ResizeBRefusal,
    testing::Values(PairRefusal{"second missing", 1, false, true, "img2 is NULL"},
                    PairRefusal{"first missing", 1, true, false, "img1 is NULL"},
                    PairRefusal{"both missing: the first is told", 1, true, true, "img1 is NULL"},
                    // Reached OpenCV, which threw.
                    PairRefusal{"code 8", 8, false, false,
                                "Error from ResizeB::calculate(ImgOpenCV* img1, ImgOpenCV* img2): Unknown "
                                "interpolation type 8"},
                    PairRefusal{"an image is told before the code", 8, false, true, "img2 is NULL"}));

TEST(ResizeB, AFailedCallKeepsTheLastResultUntilReset)
{
    ImgOpenCV img1(randomImage(8, 8, CV_8UC1));
    ImgOpenCV img2(randomImage(4, 2, CV_8UC1));
    ResizeB resize(ResizeB::Area);
    ImgOpenCV* scaled = resize.calculate(&img1, &img2);
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(resize.calculate(&img1, nullptr), nullptr);
    // The failed call returned null but left the earlier result as it was, 2 wide and 4 high like
    // img2, so the pointer from the first call can still be read.
    EXPECT_EQ(scaled->getDataConst()->size(), cv::Size(2, 4));
    // Both images are good this time; null comes back because the earlier failure has not been
    // reset.
    EXPECT_EQ(resize.calculate(&img2, &img1), nullptr);
    resize.reset();
    EXPECT_EQ(resize.calculate(&img2, &img1), scaled);
    EXPECT_EQ(scaled->getDataConst()->size(), cv::Size(8, 8));
}

TEST(ResizeAndResizeB, AreCountedAndOnlyResizeBOwnsAnImage)
{
    CounterSnapshot snapshot;
    // Whole numbers select the size constructor, so this unit scales to 2 x 2 pixels and not by a
    // factor of 2.
    iUnaryOperation* resize = new Resize(2, 2, Resize::Nearest);
    EXPECT_EQ(snapshot.changes().value("Resize"), 1);
    EXPECT_FALSE(snapshot.changes().contains("ImgOpenCV"));
    iBinaryOperation* resizeB = new ResizeB(ResizeB::Nearest);
    EXPECT_EQ(snapshot.changes().value("ResizeB"), 1);
    // The result image is counted before any calculate, so it is made together with the unit.
    EXPECT_EQ(snapshot.changes().value("ImgOpenCV"), 1);
    delete resize;
    // Deleting through the interface has to reach the derived destructor, which also frees the
    // result image; otherwise the counts below would not return to where they started.
    delete resizeB;
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}
