/*
 * Checks the forward transform, its inverse and the quadrant swap against results worked out
 * separately: a direct sum over the pixels, the photograph itself, and blocks cut by hand. In the
 * spectrum tests an image goes through transform() to a magnitude and a phase, and the inverse
 * takes such a pair together with a reference image that limits the size of its result. The result
 * images belong to the unit that made them, so the unit must outlive their use, and a later
 * successful call on it overwrites them. A refused input sets a status that makes further calls on
 * an FFT or InvFFT return without a result.
 */
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Operations/FFT.h"
#include "lumivex/Operations/InvFFT.h"
#include "lumivex/Operations/Recombine.h"
#include "samples/CounterSnapshot.h"
#include "support/PixelCompare.h"
#include "support/RandomImage.h"
#include "support/RefusedInput.h"
#include "support/SampleData.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <complex>
#include <functional>
#include <ostream>

namespace
{
// The image stretched to 0 .. 255 by its own minimum and maximum.
cv::Mat stretched(const cv::Mat& image)
{
    cv::Mat result;
    // The smallest pixel goes to 0 and the largest to 255: with pixels from 50 to 150, a 100
    // becomes 127.5. The double output keeps that half, so rounding to bytes in the image under
    // test costs at most half a level. A constant image has no range to stretch and comes out as
    // 0.
    cv::normalize(image, result, 0, 255, cv::NORM_MINMAX, CV_64F);
    return result;
}

// Both pointers start as null, so one that is still null after compute shows that the call wrote
// no output. The struct does not own the images: they stay with the FFT, must not be deleted
// through it, and die with that FFT.
struct Spectrum
{
    ImgOpenCV* magnitude = nullptr;
    ImgOpenCV* phase = nullptr;
};

// Starts each call from a new Spectrum, so a null in the returned value belongs to this call and
// is not left over from an earlier one.
Spectrum transform(FFT& fft, ImgOpenCV* image)
{
    Spectrum s;
    fft.compute(image, &s.magnitude, &s.phase);
    return s;
}

// The largest difference between an inverse transform of the photograph's
// spectrum and the photograph stretched to 0 .. 255.
double roundTripError(const cv::Mat& grey)
{
    ImgOpenCV image(grey);
    FFT fft;
    InvFFT inverse;
    const Spectrum s = transform(fft, &image);
    EXPECT_EQ(fft.getStatus(), 0) << fft.getStatusMessage().toStdString();
    // The original image is passed as the reference, which brings a padded spectrum back to the
    // size of the photograph. Magnitude and phase still live inside fft here, so fft has to stay
    // in scope until this call is done.
    ImgOpenCV* back = inverse.calculate(&image, s.magnitude, s.phase);
    EXPECT_NE(back, nullptr) << inverse.getStatusMessage().toStdString();
    // The failed EXPECT above does not leave the function, and ASSERT cannot be used in a function
    // that returns a value. The huge number keeps back from being dereferenced and fails the limit
    // of 1.0 that the callers set.
    if (back == nullptr) {
        return 1e9;
    }
    EXPECT_EQ(back->getDataConst()->type(), CV_8UC1);
    EXPECT_EQ(back->getDataConst()->size(), grey.size());
    cv::Mat result;
    // cv::norm needs both matrices in one type, and the stretched photograph is in doubles. The
    // conversion also keeps the fractions of that photograph in the comparison.
    back->getDataConst()->convertTo(result, CV_64F);
    return cv::norm(result, stretched(grey), cv::NORM_INF);
}
}

TEST(FFT, MatchesADiscreteFourierTransformMadeByHand)
{
    // Both sides are even and have no prime factors but 2 and 3, so the transform neither pads nor
    // crops and the direct sum covers the same samples. They differ from each other so that mixing
    // up rows and columns would show.
    const int rows = 6;
    const int cols = 4;
    const cv::Mat pixels = RandomImage::uniform(rows, cols, CV_8UC1, 3);
    ImgOpenCV image(pixels);
    FFT fft;
    const Spectrum s = transform(fft, &image);
    ASSERT_NE(s.magnitude, nullptr);
    ASSERT_EQ(s.magnitude->getDataConst()->type(), CV_64FC1);
    ASSERT_EQ(s.phase->getDataConst()->type(), CV_64FC1);
    ASSERT_EQ(s.magnitude->getDataConst()->size(), cv::Size(cols, rows));

    for (int v = 0; v < rows; ++v) {
        for (int u = 0; u < cols; ++u) {
            std::complex<double> sum = 0;
            for (int y = 0; y < rows; ++y) {
                for (int x = 0; x < cols; ++x) {
                    // Converting u and v to double first avoids an integer division, which would
                    // turn most fractions into 0. For u = 1, x = 1, v = 0 and 4 columns the turn
                    // is -pi / 2, a quarter turn backwards.
                    const double turn = -2 * M_PI * (double(u) * x / cols + double(v) * y / rows);
                    sum += double(pixels.at<uchar>(y, x)) * std::polar(1.0, turn);
                }
            }
            // The forward transform is expected to carry the division by the pixel count, here 24,
            // so its zero frequency is the mean of the image and not the sum.
            sum /= double(rows * cols);
            // Frequency (u, v) stands half a spectrum further on, wrapped.
            const int sx = (u + cols / 2) % cols;
            // With 6 rows, frequency 0 lands in row 3, the centre, and frequency 4 wraps round to
            // (4 + 3) % 6 = 1.
            const int sy = (v + rows / 2) % rows;
            const double mag = s.magnitude->getDataConst()->at<double>(sy, sx);
            const double angle = s.phase->getDataConst()->at<double>(sy, sx);
            EXPECT_NEAR(mag, std::abs(sum), 1e-9) << u << "," << v;
            // The polar conversion gives angles to about 0.3 degrees.
            if (std::abs(sum) > 1e-9) {
                // The phase runs from 0 to 2 pi but std::arg gives -pi to pi, so equal directions
                // can differ by a full turn: 3 pi / 2 against -pi / 2. The remainder removes that
                // turn. Sums near zero are left out by the condition above, because their angle is
                // only rounding noise.
                const double off = std::remainder(angle - std::arg(sum), 2 * M_PI);
                EXPECT_LT(std::abs(off), 0.3 * M_PI / 180) << u << "," << v;
            }
            EXPECT_GE(angle, 0);
            EXPECT_LE(angle, 2 * M_PI);
        }
    }
    EXPECT_TRUE(PixelCompare::samePixels(*image.getDataConst(), pixels));
}

namespace
{
struct Sizes
{
    const char* title;
    // cv::Size puts the width first, so {800, 601} means 601 rows of 800 columns.
    cv::Size input;
    cv::Size output;

    // GoogleTest finds this function by argument-dependent lookup and prints the title for a
    // failing case, where it would otherwise dump the bytes of the struct.
    friend void PrintTo(const Sizes& s, std::ostream* os) { *os << s.title; }
};

class FFTSize : public testing::TestWithParam<Sizes>
{
};
}

TEST_P(FFTSize, PadsToTheTransformSizeAndCropsToEven)
{
    ImgOpenCV image(RandomImage::uniform(GetParam().input.height, GetParam().input.width, CV_8UC1, 5));
    FFT fft;
    // The call goes through the interface pointer, so this also checks that calculate delivers the
    // same two images to code that knows only the interface.
    iOperation1In2Out<ImgOpenCV, ImgOpenCV, ImgOpenCV>* operation = &fft;
    ImgOpenCV* magnitude = nullptr;
    ImgOpenCV* phase = nullptr;
    operation->calculate(&image, &magnitude, &phase);
    ASSERT_NE(magnitude, nullptr);
    EXPECT_EQ(magnitude->getDataConst()->size(), GetParam().output);
    EXPECT_EQ(phase->getDataConst()->size(), GetParam().output);
}

// Each side first grows to the next product of 2, 3 and 5, then loses its last row or column if
// that product is odd. 7 grows to 8 and stays. 5 is such a product already, needs no padding and
// drops to 4. 601 grows to 625 = 5 x 5 x 5 x 5 and drops to 624.
INSTANTIATE_TEST_SUITE_P(Shapes, FFTSize,
                         testing::Values(Sizes{"600 x 800 unchanged", {800, 600}, {800, 600}},
                                         Sizes{"7 x 7 padded to 8", {7, 7}, {8, 8}},
                                         Sizes{"5 x 5 cropped to 4", {5, 5}, {4, 4}},
                                         Sizes{"601 rows padded to 625 cropped to 624", {800, 601}, {800, 624}},
                                         Sizes{"2 x 2 smallest", {2, 2}, {2, 2}}));

TEST(FFT, AConstantImageHasOnlyTheZeroFrequencyInTheCentre)
{
    // The centre holds the mean over the transformed area. A 10 x 6 image of threes is not padded
    // and gives 3. The 7 x 7 image is filled up with zeros to 8 x 8, so its sum of 147 is spread
    // over 64 pixels and gives 2.296875.
    for (const auto& [size, centre] : {std::pair<cv::Size, double>{{10, 6}, 3.0}, {{7, 7}, 3.0 * 49 / 64}}) {
        ImgOpenCV image(cv::Mat(size, CV_8UC1, cv::Scalar(3)));
        FFT fft;
        const Spectrum s = transform(fft, &image);
        ASSERT_NE(s.magnitude, nullptr);
        // The clone lets the test blank the centre below without writing into the image that the
        // FFT keeps.
        cv::Mat magnitude = s.magnitude->getDataConst()->clone();
        const cv::Point middle(magnitude.cols / 2, magnitude.rows / 2);
        EXPECT_NEAR(magnitude.at<double>(middle), centre, 1e-9) << size;
        EXPECT_NEAR(s.phase->getDataConst()->at<double>(middle), 0, 1e-9) << size;
        // Only the unpadded size can be tested for an otherwise empty spectrum. The zeros around
        // the 7 x 7 image form an edge, and that edge puts energy into other frequencies.
        if (size.width % 2 == 0) {
            magnitude.at<double>(middle) = 0;
            EXPECT_LT(cv::norm(magnitude, cv::NORM_INF), 1e-9) << size;
        }
    }
}

TEST(FFT, KeepsItsTwoImagesAndReplacesTheirContent)
{
    ImgOpenCV first(cv::Mat(4, 4, CV_8UC1, cv::Scalar(1)));
    ImgOpenCV second(cv::Mat(6, 6, CV_8UC1, cv::Scalar(2)));
    FFT fft;
    const Spectrum a = transform(fft, &first);
    const Spectrum b = transform(fft, &second);
    // Equal pointers mean that the first spectrum is gone after the second call: a.magnitude now
    // shows the 6 x 6 result as well. A caller that needs both has to clone the first.
    EXPECT_EQ(a.magnitude, b.magnitude);
    EXPECT_EQ(a.phase, b.phase);
    EXPECT_EQ(b.magnitude->getDataConst()->size(), cv::Size(6, 6));
    EXPECT_NE(a.magnitude, a.phase);
}

namespace
{
class FFTRefusal : public testing::TestWithParam<RefusedInput>
{
};
}

TEST_P(FFTRefusal, LeavesTheOutputsAndResultsAlone)
{
    ImgOpenCV good(cv::Mat(4, 4, CV_8UC1, cv::Scalar(1)));
    ImgOpenCV refused(GetParam().pixels);
    FFT fft;
    const Spectrum earlier = transform(fft, &good);
    // earlier.magnitude points at the live image inside the FFT, so without a clone the later
    // comparison would set that image against itself.
    const cv::Mat earlierMagnitude = earlier.magnitude->getDataConst()->clone();

    const Spectrum s = transform(fft, GetParam().null ? nullptr : &refused);
    EXPECT_EQ(s.magnitude, nullptr);
    EXPECT_EQ(s.phase, nullptr);
    EXPECT_EQ(fft.getStatus(), 1);
    // The prefix is the class name with its length in front, the form that typeid names take under
    // the Itanium C++ ABI. Renaming the class changes the expected text.
    EXPECT_EQ(fft.getStatusMessage(), QString("3FFT: ") + GetParam().message);
    EXPECT_TRUE(PixelCompare::samePixels(*earlier.magnitude->getDataConst(), earlierMagnitude));
    EXPECT_TRUE(PixelCompare::samePixels(*refused.getDataConst(), GetParam().pixels));

    // Until reset every call returns at once, without a new message.
    const Spectrum after = transform(fft, &good);
    EXPECT_EQ(after.magnitude, nullptr);
    EXPECT_EQ(fft.getStatusMessage(), QString("3FFT: ") + GetParam().message);
    // The refusal sticks to the FFT object and not to the input: good was turned away just above
    // and is accepted once the status is cleared.
    fft.reset();
    EXPECT_NE(transform(fft, &good).magnitude, nullptr);
}

// The messages are compared whole, including the spelling instedOf, so a change to their wording
// has to be made here too. An empty cv::Mat has neither rows nor columns, and the expected text
// names cols, so the column check has to come first.
INSTANTIATE_TEST_SUITE_P(
    Inputs, FFTRefusal,
    testing::Values(
        RefusedInput{"null", true, cv::Mat(), "FFT input is NULL"},
        RefusedInput{"empty", false, cv::Mat(), "FFT input has zero cols"},
        RefusedInput{"three channels", false, cv::Mat(4, 4, CV_8UC3, cv::Scalar::all(1)),
                     "FFT input has wrong number of image channels(FFT input has 3 channels instedOf 1 channels)"},
        // One row or col leaves an empty spectrum after the crop to even.
        RefusedInput{"one row", false, cv::Mat(1, 8, CV_8UC1, cv::Scalar(1)), "FFT input has only one row"},
        RefusedInput{"one col", false, cv::Mat(8, 1, CV_8UC1, cv::Scalar(1)), "FFT input has only one col"}));

TEST(Recombine, CropsToEvenAndSwapsTheQuadrantsOfAnyImage)
{
    const cv::Mat original = RandomImage::uniform(5, 7, CV_8UC3, 9);
    ImgOpenCV image(original);
    image.setName("kept");
    Recombine recombine;
    iUnaryOperation* operation = &recombine;
    operation->calculate(&image);
    ASSERT_EQ(recombine.getStatus(), 0);
    // The clone keeps the first result, because the second calculate below rewrites the same image
    // in place.
    const cv::Mat swapped = image.getDataConst()->clone();
    ASSERT_EQ(swapped.size(), cv::Size(6, 4));
    ASSERT_EQ(swapped.type(), CV_8UC3);
    EXPECT_EQ(image.getName(), "kept");
    // Top-left 3 x 2 block of the even part now stands bottom right, and so on.
    const cv::Rect tl(0, 0, 3, 2), tr(3, 0, 3, 2), bl(0, 2, 3, 2), br(3, 2, 3, 2);
    EXPECT_TRUE(PixelCompare::samePixels(swapped(br), original(tl)));
    EXPECT_TRUE(PixelCompare::samePixels(swapped(tl), original(br)));
    EXPECT_TRUE(PixelCompare::samePixels(swapped(bl), original(tr)));
    EXPECT_TRUE(PixelCompare::samePixels(swapped(tr), original(bl)));

    // The image is 6 x 4 by now, so nothing more is cropped and the second swap undoes the first.
    // The fifth row and seventh column, lost in the first call, do not come back.
    operation->calculate(&image);
    EXPECT_TRUE(PixelCompare::samePixels(*image.getDataConst(), original(cv::Rect(0, 0, 6, 4))));

    ImgOpenCV shorts(cv::Mat(4, 2, CV_16SC2, cv::Scalar(-3, 4)));
    recombine.calculate(&shorts);
    EXPECT_EQ(shorts.getDataConst()->type(), CV_16SC2);
}

TEST(Recombine, RefusesImagesWithoutAnEvenPart)
{
    for (const auto& [rows, cols, message] :
         {std::tuple<int, int, const char*>{1, 6, "9Recombine: img has only one row"},
          {6, 1, "9Recombine: img has only one col"}}) {
        const cv::Mat original(rows, cols, CV_8UC1, cv::Scalar(4));
        ImgOpenCV image(original);
        // A new unit for each case keeps the status and message of one refusal out of the next.
        Recombine recombine;
        recombine.calculate(&image);
        EXPECT_EQ(recombine.getStatus(), 1);
        EXPECT_EQ(recombine.getStatusMessage(), message);
        EXPECT_TRUE(PixelCompare::samePixels(*image.getDataConst(), original));
    }
    Recombine recombine;
    recombine.calculate(nullptr);
    EXPECT_EQ(recombine.getStatusMessage(), "9Recombine: img is NULL");
}

TEST(QuadrantSwap, TwiceOnEvenSizesGivesTheMatrixBackAndOddSizesLeaveZeros)
{
    FFT fft;
    cv::Mat even = RandomImage::uniform(6, 8, CV_64FC1, 2);
    const cv::Mat original = even.clone();
    // Source and destination are the same matrix, so a block must be saved before its partner is
    // copied over it. The inequality below then rules out a recomb that does nothing, which would
    // also pass the check for getting the matrix back.
    fft.recomb(even, even);
    EXPECT_FALSE(PixelCompare::samePixels(even, original));
    fft.recomb(even, even);
    EXPECT_TRUE(PixelCompare::samePixels(even, original));

    // The row and column an odd size leaves unwritten are 0, not whatever
    // memory held.
    cv::Mat odd(3, 5, CV_32SC1, cv::Scalar(7));
    cv::Mat swapped;
    InvFFT inverse;
    // The destination keeps the full 3 x 5 size while only the even part of 2 rows and 4 columns
    // is swapped, which leaves row 2 and column 4 to be cleared. Calling it on an InvFFT covers
    // that class as well as FFT.
    inverse.recomb(odd, swapped);
    EXPECT_EQ(cv::countNonZero(swapped.row(2)), 0);
    EXPECT_EQ(cv::countNonZero(swapped.col(4)), 0);
    // The comparison gives a mask that is nonzero where an element is not 7, so a count of 0 means
    // that the whole block holds sevens.
    EXPECT_EQ(cv::countNonZero(swapped(cv::Rect(0, 0, 4, 2)) != 7), 0);
    EXPECT_EQ(cv::countNonZero(odd != 7), 0);
}

TEST(InvFFT, GivesTheImageBackStretchedToTheFullRange)
{
    cv::Mat pixels = RandomImage::uniform(600, 800, CV_8UC1, 21);
    // Fixing one pixel at 0 and one at 255 makes the stretch an identity, so for this image the
    // round trip has to return the pixels themselves.
    pixels.at<uchar>(0, 0) = 0;
    pixels.at<uchar>(599, 799) = 255;
    EXPECT_LE(roundTripError(pixels), 1.0);
    // Padded by the forward transform and cut back to the reference's size.
    EXPECT_LE(roundTripError(RandomImage::uniform(7, 7, CV_8UC1, 22)), 1.0);
    // The 31 rows are padded to 32 while the 50 columns already fit, so only the rows are cut
    // back.
    EXPECT_LE(roundTripError(RandomImage::uniform(31, 50, CV_8UC1, 23)), 1.0);
}

TEST(InvFFT, TheFourierPairGivesRealPhotographsBack)
{
    for (const char* name : {"baboon.jpg", "building.jpg", "fruits.jpg"}) {
        cv::Mat colour;
        ASSERT_TRUE(SampleData::loadColour(name, colour));
        cv::Mat grey;
        cv::cvtColor(colour, grey, cv::COLOR_BGR2GRAY);
        // Within one grey level of the photograph stretched to 0 .. 255.
        EXPECT_LE(roundTripError(grey), 1.0) << name;
    }
}

namespace
{
struct PairShape
{
    const char* title;
    cv::Size reference;
    cv::Size pair;
    cv::Size result;

    friend void PrintTo(const PairShape& p, std::ostream* os) { *os << p.title; }
};

class InvFFTSize : public testing::TestWithParam<PairShape>
{
};
}

TEST_P(InvFFTSize, TakesTheSmallerOfPairAndReference)
{
    const PairShape& p = GetParam();
    ImgOpenCV reference(cv::Mat(p.reference, CV_8UC1, cv::Scalar(0)));
    // Random values are not the spectrum of a real image, so this test can judge only the size and
    // type of the result.
    ImgOpenCV magnitude(RandomImage::uniform(p.pair.height, p.pair.width, CV_64FC1, 31));
    ImgOpenCV phase(RandomImage::uniform(p.pair.height, p.pair.width, CV_64FC1, 32));
    InvFFT inverse;
    ImgOpenCV* result = inverse.calculate(&reference, &magnitude, &phase);
    ASSERT_NE(result, nullptr) << inverse.getStatusMessage().toStdString();
    EXPECT_EQ(result->getDataConst()->size(), p.result);
    EXPECT_EQ(result->getDataConst()->type(), CV_8UC1);
}

// Each side of the result is the smaller of the reference side and the even part of the pair side.
// A 9 x 9 reference with a pair 5 wide and 7 high gives 4 x 6.
INSTANTIATE_TEST_SUITE_P(Shapes, InvFFTSize,
                         testing::Values(PairShape{"7 x 7 reference with 8 x 8 pair", {7, 7}, {8, 8}, {7, 7}},
                                         PairShape{"5 x 5 reference with 4 x 4 pair", {5, 5}, {4, 4}, {4, 4}},
                                         PairShape{"reference larger than the pair", {20, 30}, {8, 6}, {8, 6}},
                                         PairShape{"odd pair cropped to even", {9, 9}, {5, 7}, {4, 6}}));

TEST(InvFFT, AnOddPairGivesTheSameResultAsItsEvenPart)
{
    ImgOpenCV reference(cv::Mat(9, 9, CV_8UC1, cv::Scalar(0)));
    const cv::Mat magnitude = RandomImage::uniform(7, 5, CV_64FC1, 41);
    const cv::Mat phase = RandomImage::uniform(7, 5, CV_64FC1, 42);
    ImgOpenCV oddMagnitude(magnitude), oddPhase(phase);
    ImgOpenCV evenMagnitude(magnitude(cv::Rect(0, 0, 4, 6))), evenPhase(phase(cv::Rect(0, 0, 4, 6)));
    // Two units are needed because one unit hands out the same image from each successful call,
    // and the comparison would then set that image against itself.
    InvFFT odd, even;
    ImgOpenCV* fromOdd = odd.calculate(&reference, &oddMagnitude, &oddPhase);
    ImgOpenCV* fromEven = even.calculate(&reference, &evenMagnitude, &evenPhase);
    ASSERT_NE(fromOdd, nullptr);
    ASSERT_NE(fromEven, nullptr);
    EXPECT_TRUE(PixelCompare::samePixels(*fromOdd->getDataConst(), *fromEven->getDataConst()));
}

TEST(InvFFT, AZeroMagnitudeGivesAZeroImageAndFloatPairsWork)
{
    ImgOpenCV reference(cv::Mat(6, 6, CV_8UC1, cv::Scalar(0)));
    // With no magnitude the inverse is 0 everywhere, so minimum and maximum coincide and there is
    // no range to stretch. The result has to be 0 and not the outcome of a division by that range.
    ImgOpenCV magnitude(cv::Mat(6, 6, CV_64FC1, cv::Scalar(0)));
    ImgOpenCV phase(RandomImage::uniform(6, 6, CV_64FC1, 51));
    InvFFT inverse;
    ImgOpenCV* output = nullptr;
    inverse.compute(&reference, &magnitude, &phase, &output);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(cv::countNonZero(*output->getDataConst()), 0);

    ImgOpenCV magnitude32(cv::Mat(6, 6, CV_32FC1, cv::Scalar(1)));
    ImgOpenCV phase32(cv::Mat(6, 6, CV_32FC1, cv::Scalar(0)));
    EXPECT_EQ(inverse.calculate(&reference, &magnitude32, &phase32), output);
    EXPECT_EQ(inverse.getStatus(), 0);
}

namespace
{
struct BadPair
{
    const char* title;
    cv::Mat reference;
    cv::Mat magnitude;
    cv::Mat phase;
    // A flag is needed because an empty reference matrix would test another refusal than a null
    // pointer does.
    bool nullReference;
    const char* message;

    friend void PrintTo(const BadPair& b, std::ostream* os) { *os << b.title; }
};

class InvFFTRefusal : public testing::TestWithParam<BadPair>
{
};

// Copies of a cv::Mat share their pixels, so the table rows below refer to these two buffers and
// nothing may write into them.
const cv::Mat grey4(4, 4, CV_8UC1, cv::Scalar(1));
const cv::Mat pair4(4, 4, CV_64FC1, cv::Scalar(1));
}

TEST_P(InvFFTRefusal, LeavesTheOutputAndTheResultAlone)
{
    const BadPair& b = GetParam();
    ImgOpenCV goodMagnitude(pair4), goodPhase(pair4), goodReference(grey4);
    InvFFT inverse;
    ImgOpenCV* earlier = inverse.calculate(&goodReference, &goodMagnitude, &goodPhase);
    ASSERT_NE(earlier, nullptr);
    const cv::Mat earlierPixels = earlier->getDataConst()->clone();

    ImgOpenCV reference(b.reference), magnitude(b.magnitude), phase(b.phase);
    // The output starts at a real image and not at null, which also catches a refusal that resets
    // the caller's pointer to null.
    ImgOpenCV sentinel;
    ImgOpenCV* output = &sentinel;
    inverse.compute(b.nullReference ? nullptr : &reference, &magnitude, &phase, &output);
    EXPECT_EQ(output, &sentinel);
    EXPECT_EQ(inverse.getStatus(), 1);
    EXPECT_EQ(inverse.getStatusMessage(), QString("6InvFFT: ") + b.message);
    EXPECT_EQ(inverse.calculate(&goodReference, &goodMagnitude, &goodPhase), nullptr);
    EXPECT_TRUE(PixelCompare::samePixels(*earlier->getDataConst(), earlierPixels));
}

// The numbers in the texts are OpenCV type codes: 0 for CV_8UC1, 5 for CV_32FC1 and 6 for
// CV_64FC1. The empty magnitude also differs from its phase in size, yet the message names the
// magnitude, so the checks on the magnitude alone have to run before the two are compared.
INSTANTIATE_TEST_SUITE_P(
    Pairs, InvFFTRefusal,
    testing::Values(
        BadPair{"null reference", grey4, pair4, pair4, true, "FFTInput is NULL"},
        BadPair{"colour reference", cv::Mat(4, 4, CV_8UC3, cv::Scalar::all(1)), pair4, pair4, false,
                "FFTInput has wrong number of image channels(FFTInput has 3 channels instedOf 1 channels)"},
        BadPair{"empty magnitude", grey4, cv::Mat(), pair4, false, "magnitude has zero cols"},
        BadPair{"three-channel magnitude", grey4, cv::Mat(4, 4, CV_64FC3, cv::Scalar::all(1)), pair4, false,
                "magnitude has wrong number of image channels(magnitude has 3 channels instedOf 1 channels)"},
        BadPair{"phase of other rows", grey4, pair4, cv::Mat(3, 4, CV_64FC1, cv::Scalar(1)), false,
                "phase rows count does not match(phase has 3 rows and magnitude has 4 rows)"},
        BadPair{"phase of other cols", grey4, pair4, cv::Mat(4, 6, CV_64FC1, cv::Scalar(1)), false,
                "phase cols count does not match(phase has 6 cols and magnitude has 4 cols)"},
        // The polar conversion throws on these element types.
        BadPair{"8-bit pair", grey4, grey4, grey4, false,
                "magnitude has wrong type of image data(magnitude has type=0 instedOf type = 6)"},
        BadPair{"mixed float depths", grey4, pair4, cv::Mat(4, 4, CV_32FC1, cv::Scalar(1)), false,
                "phase type count does not match(phase has type 5and magnitude has type 6)"},
        BadPair{"one-row pair", grey4, cv::Mat(1, 4, CV_64FC1, cv::Scalar(1)),
                cv::Mat(1, 4, CV_64FC1, cv::Scalar(1)), false, "magnitude has only one row"}));

TEST(Fourier, UnitsAreCountedAndOwnTheirResults)
{
    CounterSnapshot snapshot;
    auto* fft = new FFT;
    auto* inverse = new InvFFT;
    auto* recombine = new Recombine;
    EXPECT_EQ(snapshot.changes().value("FFT"), 1);
    EXPECT_EQ(snapshot.changes().value("InvFFT"), 1);
    EXPECT_EQ(snapshot.changes().value("Recombine"), 1);
    // The result images exist as soon as the units are built, before any of them has calculated
    // anything.
    EXPECT_EQ(snapshot.changes().value("ImgOpenCV"), 3);
    ImgOpenCV image(RandomImage::uniform(8, 8, CV_8UC1, 1));
    const Spectrum s = transform(*fft, &image);
    inverse->calculate(&image, s.magnitude, s.phase);
    delete fft;
    delete inverse;
    delete recombine;
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}
