/*
 * Exercises key point detection and descriptor extraction by algorithm name, on a photograph,
 * drawn discs and small plain images. The usual path is an image wrapped in a carrier, a detector
 * that returns a pointer to its own key point list, and an extractor that takes the same image
 * with that list. A failing call returns null, sets status 1 and leaves a message with a unit
 * prefix, which the tests compare in full. The status stays until reset(), so the refusal tables
 * build a new unit for each row. The memory cases run in a child process, because a limit on the
 * address space would otherwise hold for the tests that follow.
 */
#include "lumivex/Data/FeaturesOpenCV.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Features/DescriptorExtractor.h"
#include "lumivex/Features/FeatureExtractor.h"
#include "samples/CounterSnapshot.h"
#include "support/ChildProcess.h"
#include "support/NamedByTitle.h"
#include "support/SampleData.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <opencv2/imgproc.hpp>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{
// Expected messages are one of these prefixes followed by the text of the failure. The leading
// number is the length of the class name, as the Itanium C++ ABI writes names: FeatureExtractor
// has 16 letters and DescriptorExtractor 19.
const QString extractorUnit = "16FeatureExtractor: ";
const QString descriptorUnit = "19DescriptorExtractor: ";
const QString noDetector = "Error from FeatureExtractorOpenCV::calculate(ImgOpenCV* input): Cannot create feature "
                           "detector";
const QString noMaskedDetector = "Error from FeatureExtractorOpenCV::calculate(ImgOpenCV* input, ImgOpenCV* mask): "
                                 "Cannot create feature detector";
const QString noKeyPoints =
    "DescriptorExtractor::calculate(ImgOpenCV* input, FeaturesOpenCV* keypoints):Feature vector is empty";
const QString noExtractor =
    "DescriptorExtractor::calculate(ImgOpenCV* input, FeaturesOpenCV* keypoints):Cannot create descriptor extractor";

// A real photograph in grey at half size, with structure everywhere.
const cv::Mat& photograph()
{
    // Loaded and scaled once, on the first call, and then shared by the tests. If the sample
    // cannot be loaded, an empty image is kept instead and the loading is not tried again.
    static const cv::Mat grey = [] {
        cv::Mat colour;
        cv::Mat half;
        if (SampleData::loadColour("building.jpg", colour)) {
            cv::cvtColor(colour, half, cv::COLOR_BGR2GRAY);
            // INTER_AREA averages the source pixels under each target pixel, which keeps aliasing
            // low when an image shrinks.
            cv::resize(half, half, cv::Size(), 0.5, 0.5, cv::INTER_AREA);
        }
        return half;
    }();
    return grey;
}

// Dark discs on a light ground: the blobs that the blob detector looks for.
cv::Mat blobs()
{
    cv::Mat m(160, 200, CV_8UC1, cv::Scalar(230));
    // The discs cover about 707 and 1521 pixels. Both areas lie within the default range of
    // OpenCV's SimpleBlobDetector, 25 to 5000, and its default colour filter looks for dark blobs.
    cv::circle(m, cv::Point(50, 50), 15, cv::Scalar(20), -1);
    cv::circle(m, cv::Point(140, 100), 22, cv::Scalar(20), -1);
    return m;
}

// The upper bounds are exclusive: in an image 200 wide, x may be 199.9 but not 200. A NaN
// coordinate makes a comparison false and so counts as outside.
bool inside(const cv::KeyPoint& k, const cv::Mat& image)
{
    return k.pt.x >= 0 && k.pt.y >= 0 && k.pt.x < image.cols && k.pt.y < image.rows;
}

// A row per algorithm name, titled by the name itself.
struct DetectorName
{
    const char* title;
    // Chooses both the image and the least count: true means the drawn discs with at least 2 key
    // points, false the photograph with at least 50.
    bool findsBlobsOnly;

    friend void PrintTo(const DetectorName& d, std::ostream* os) { *os << d.title; }
};

struct DescriptorName
{
    const char* title;
    // Columns of the descriptor matrix, counted in elements of the type below. ORB's 32 columns of
    // bytes hold 256 bits, while SIFT's 128 columns are floats.
    int width;
    int type;

    friend void PrintTo(const DescriptorName& d, std::ostream* os) { *os << d.title; }
};

// Title and name are apart here because a name may be empty, while googletest wants the name of a
// parameterised test to be non-empty, unique and made of letters, digits and underscores. "sift"
// under the title LowerCase also shows that names are matched by case.
struct UnshippedName
{
    const char* title;
    const char* name;

    // The quotes keep an empty name visible in the output.
    friend void PrintTo(const UnshippedName& u, std::ostream* os) { *os << '"' << u.name << '"'; }
};

class EveryShippedDetector : public testing::TestWithParam<DetectorName>
{
};

class EveryShippedDescriptor : public testing::TestWithParam<DescriptorName>
{
};

class UnshippedAlgorithm : public testing::TestWithParam<UnshippedName>
{
};
}

TEST_P(EveryShippedDetector, FindsKeyPointsInsideTheImage)
{
    const cv::Mat image = GetParam().findsBlobsOnly ? blobs() : photograph();
    ASSERT_FALSE(image.empty());
    FeatureExtractor extractor(GetParam().title);
    ImgOpenCV input(image);
    // The list belongs to the extractor and ends with it, so nothing here deletes it and the
    // extractor has to outlive its use.
    FeaturesOpenCV* found = extractor.calculate(&input);
    ASSERT_NE(found, nullptr) << extractor.getStatusMessage().toStdString();
    const std::vector<cv::KeyPoint> keyPoints = found->getFeatures();
    EXPECT_GE(keyPoints.size(), GetParam().findsBlobsOnly ? 2u : 50u);
    for (const cv::KeyPoint& k : keyPoints) {
        ASSERT_TRUE(inside(k, image)) << k.pt;
    }
}

INSTANTIATE_TEST_SUITE_P(Names, EveryShippedDetector,
                         testing::Values(DetectorName{"SIFT", false}, DetectorName{"ORB", false},
                                         DetectorName{"BRISK", false}, DetectorName{"FAST", false},
                                         DetectorName{"AGAST", false}, DetectorName{"GFTT", false},
                                         DetectorName{"HARRIS", false}, DetectorName{"MSER", false},
                                         DetectorName{"SimpleBlob", true}, DetectorName{"KAZE", false},
                                         DetectorName{"AKAZE", false}),
                         NamedByTitle());

TEST_P(EveryShippedDescriptor, DescribesTheKeyPointsOfItsOwnDetector)
{
    ASSERT_FALSE(photograph().empty());
    // Detector and extractor get the same name because an extractor may need fields that only its
    // own detector fills. KAZE, for one, reads class_id as an index into its scale levels and
    // refuses key points from ORB, as a later test shows.
    FeatureExtractor detector(GetParam().title);
    ImgOpenCV input(photograph());
    FeaturesOpenCV* keyPoints = detector.calculate(&input);
    ASSERT_NE(keyPoints, nullptr);
    // Taken before the extraction, so that the last check can tell whether calculate() shortened
    // the caller's list.
    const std::size_t given = keyPoints->getFeatures().size();

    DescriptorExtractor extractor(GetParam().title);
    ImgOpenCV* descriptors = extractor.calculate(&input, keyPoints);
    ASSERT_NE(descriptors, nullptr) << extractor.getStatusMessage().toStdString();
    const cv::Mat* matrix = descriptors->getDataConst();
    EXPECT_GT(matrix->rows, 0);
    // Fewer rows than key points are allowed, since an extractor may drop points it cannot
    // describe, such as ORB's close to the border.
    EXPECT_LE(static_cast<std::size_t>(matrix->rows), given);
    EXPECT_EQ(matrix->cols, GetParam().width);
    EXPECT_EQ(matrix->type(), GetParam().type);
    EXPECT_EQ(keyPoints->getFeatures().size(), given);
}

// Binary descriptors round up to whole bytes: AKAZE's 486 bits need 61 columns, as 60 bytes hold
// only 480. SIFT's 128 floats come from 4 x 4 cells with 8 directions each.
INSTANTIATE_TEST_SUITE_P(Names, EveryShippedDescriptor,
                         testing::Values(DescriptorName{"SIFT", 128, CV_32FC1}, DescriptorName{"ORB", 32, CV_8UC1},
                                         DescriptorName{"BRISK", 64, CV_8UC1}, DescriptorName{"KAZE", 64, CV_32FC1},
                                         DescriptorName{"AKAZE", 61, CV_8UC1}),
                         NamedByTitle());

// Names this OpenCV build does not ship, and names it never knew: the units
// are built all the same and fail each call, after the input checks.
TEST_P(UnshippedAlgorithm, UnitsAreBuiltAndEveryCallFails)
{
    ImgOpenCV input(photograph());
    FeatureExtractor detector(GetParam().name);
    EXPECT_EQ(detector.calculate(&input), nullptr);
    EXPECT_EQ(detector.getStatusMessage().toStdString(), (extractorUnit + noDetector).toStdString());

    FeaturesOpenCV keyPoints;
    // One key point is enough to pass the check for an empty list. That check comes before the one
    // for a missing extractor and would give another message.
    keyPoints.setFeatures({cv::KeyPoint(100, 100, 10)});
    DescriptorExtractor extractor(GetParam().name);
    EXPECT_EQ(extractor.calculate(&input, &keyPoints), nullptr);
    EXPECT_EQ(extractor.getStatusMessage().toStdString(), (descriptorUnit + noExtractor).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Names, UnshippedAlgorithm,
                         testing::Values(UnshippedName{"SURF", "SURF"}, UnshippedName{"STAR", "STAR"},
                                         UnshippedName{"BRIEF", "BRIEF"}, UnshippedName{"FREAK", "FREAK"},
                                         UnshippedName{"Dense", "Dense"}, UnshippedName{"GridFAST", "GridFAST"},
                                         UnshippedName{"PyramidORB", "PyramidORB"},
                                         UnshippedName{"DynamicFAST", "DynamicFAST"},
                                         UnshippedName{"OpponentSIFT", "OpponentSIFT"},
                                         UnshippedName{"LowerCase", "sift"}, UnshippedName{"Empty", ""},
                                         UnshippedName{"Nonsense", "Nonsense"}),
                         NamedByTitle());

TEST(DescriptorExtractor, DetectorOnlyAlgorithmsDescribeNothing)
{
    FeaturesOpenCV keyPoints;
    keyPoints.setFeatures({cv::KeyPoint(100, 100, 10)});
    ImgOpenCV input(photograph());
    // These six names do work as detectors in EveryShippedDetector. As extractors they can be
    // built, but they fail on the call with the same message as a name that is not known.
    for (const char* name : {"FAST", "AGAST", "GFTT", "HARRIS", "MSER", "SimpleBlob"}) {
        DescriptorExtractor extractor(name);
        EXPECT_EQ(extractor.calculate(&input, &keyPoints), nullptr) << name;
        EXPECT_EQ(extractor.getStatusMessage().toStdString(), (descriptorUnit + noExtractor).toStdString()) << name;
    }
}

TEST(FeatureExtractor, RefusedInputsAndMasks)
{
    struct Case
    {
        const char* title;
        // Chooses the overload. The mask pointer alone could not do this, because null is itself
        // one of the refused masks: the row "NULL mask" would look like a call without a mask.
        bool masked;
        ImgOpenCV* input;
        ImgOpenCV* mask;
        QString message;
    };
    ImgOpenCV grey(cv::Mat(40, 50, CV_8UC1, cv::Scalar(7)));
    ImgOpenCV colour(cv::Mat(40, 50, CV_8UC3, cv::Scalar(7)));
    ImgOpenCV empty;
    ImgOpenCV fullMask(cv::Mat(40, 50, CV_8UC1, cv::Scalar(255)));
    ImgOpenCV smallMask(cv::Mat(10, 10, CV_8UC1, cv::Scalar(255)));
    // One column too wide but equal in rows, so only the column check can refuse it. The 10 x 10
    // mask is wrong in both, and its message shows that rows are compared first.
    ImgOpenCV wideMask(cv::Mat(40, 51, CV_8UC1, cv::Scalar(255)));
    // Right in size and channels, so only the depth is left to refuse. In OpenCV's numbering
    // CV_16UC1 is type 2 and CV_8UC1 is type 0.
    ImgOpenCV wordMask(cv::Mat(40, 50, CV_16UC1, cv::Scalar(255)));
    // Rows with two things wrong fix the order of the checks: with input and mask both null, the
    // message is about the input.
    const Case cases[] = {
        {"NULL input", false, nullptr, nullptr, "FeatureExtractor input is NULL"},
        {"empty input", false, &empty, nullptr, "FeatureExtractor input has zero cols"},
        {"colour input", false, &colour, nullptr,
         "FeatureExtractor input has wrong number of image channels(FeatureExtractor input has 3 channels instedOf "
         "1 channels)"},
        {"masked: input first", true, nullptr, nullptr, "FeatureExtractor input is NULL"},
        {"masked: colour input", true, &colour, &fullMask,
         "FeatureExtractor input has wrong number of image channels(FeatureExtractor input has 3 channels instedOf "
         "1 channels)"},
        {"NULL mask", true, &grey, nullptr, "FeatureExtractor mask is NULL"},
        {"colour mask", true, &grey, &colour,
         "FeatureExtractor mask has wrong number of image channels(FeatureExtractor mask has 3 channels instedOf 1 "
         "channels)"},
        {"smaller mask", true, &grey, &smallMask,
         "FeatureExtractor mask rows count does not match(FeatureExtractor mask has 10 rows and FeatureExtractor "
         "input has 40 rows)"},
        {"wider mask", true, &grey, &wideMask,
         "FeatureExtractor mask cols count does not match(FeatureExtractor mask has 51 cols and FeatureExtractor "
         "input has 50 cols)"},
        {"16-bit mask", true, &grey, &wordMask,
         "FeatureExtractor mask has wrong type of image data(FeatureExtractor mask has type=2 instedOf type = 0)"},
    };
    for (const Case& c : cases) {
        // FAST reads a mask as it is: the refusals must come first.
        FeatureExtractor extractor("FAST");
        FeaturesOpenCV* found = c.masked ? extractor.calculate(c.input, c.mask) : extractor.calculate(c.input);
        EXPECT_EQ(found, nullptr) << c.title;
        EXPECT_EQ(extractor.getStatus(), 1) << c.title;
        EXPECT_EQ(extractor.getStatusMessage().toStdString(), (extractorUnit + c.message).toStdString()) << c.title;
    }

    // A name without a detector, given a bad mask, is refused for the mask, so the image checks
    // run before the detector is needed.
    FeatureExtractor unknown("SURF");
    EXPECT_EQ(unknown.calculate(&grey, &smallMask), nullptr);
    EXPECT_EQ(unknown.getStatusMessage().toStdString(), (extractorUnit + "FeatureExtractor mask rows count does not "
                                                          "match(FeatureExtractor mask has 10 rows and "
                                                          "FeatureExtractor input has 40 rows)").toStdString());
    // Without this the first failure would still stand, and the next call would return null
    // without getting as far as the missing detector.
    unknown.reset();
    EXPECT_EQ(unknown.calculate(&grey, &fullMask), nullptr);
    EXPECT_EQ(unknown.getStatusMessage().toStdString(), (extractorUnit + noMaskedDetector).toStdString());
}

TEST(FeatureExtractor, KeyPointsOnlyWhereTheMaskAllows)
{
    ImgOpenCV input(photograph());
    cv::Mat allowed(photograph().size(), CV_8UC1, cv::Scalar(0));
    // The region must lie inside the mask, or OpenCV throws when it is cut out. 20 plus half the
    // width fits from 39 columns on, and 30 plus half the height from 59 rows on.
    const cv::Rect region(20, 30, photograph().cols / 2, photograph().rows / 2);
    allowed(region).setTo(255);
    ImgOpenCV mask(allowed);
    for (const char* name : {"FAST", "ORB", "SIFT"}) {
        FeatureExtractor extractor(name);
        FeaturesOpenCV* found = extractor.calculate(&input, &mask);
        ASSERT_NE(found, nullptr) << name;
        const std::vector<cv::KeyPoint> keyPoints = found->getFeatures();
        // Also keeps the loop below from passing on an empty list.
        EXPECT_GT(keyPoints.size(), 10u) << name;
        for (const cv::KeyPoint& k : keyPoints) {
            // The detectors test the mask at the nearest pixel.
            const cv::Point nearest(static_cast<int>(k.pt.x + 0.5f), static_cast<int>(k.pt.y + 0.5f));
            // contains() takes the left and top edges in and leaves the right and bottom edges
            // out. A key point at x 19.6 rounds to 20 and is inside, while one at 19.4 rounds to
            // 19 and fails.
            ASSERT_TRUE(region.contains(nearest)) << name << " " << k.pt;
        }
    }
}

TEST(FeatureExtractor, OneResultObjectAndNoWorkWhileTheStatusIsSet)
{
    FeatureExtractor extractor("ORB");
    ImgOpenCV input(photograph());
    FeaturesOpenCV* first = extractor.calculate(&input);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->getFeatures().empty());

    // A blank field has no key points: an empty list, not a failure.
    ImgOpenCV blank(cv::Mat(100, 100, CV_8UC1, cv::Scalar(128)));
    // A successful call refills the one result object: the same pointer comes back, and the list
    // read through `first` is now the empty one. A caller who wants to keep earlier key points has
    // to copy them before the next call.
    EXPECT_EQ(extractor.calculate(&blank), first);
    EXPECT_TRUE(first->getFeatures().empty());
    EXPECT_EQ(extractor.getStatus(), 0);

    // The null input sets the status. The call after it has a good image and still returns null,
    // because the status has not been reset.
    EXPECT_EQ(extractor.calculate(nullptr), nullptr);
    EXPECT_EQ(extractor.calculate(&input), nullptr);
    EXPECT_TRUE(first->getFeatures().empty()) << "a failed call leaves the result as it was";
    // Clears the status but keeps the result object, so the pointer taken from the first call
    // stays valid.
    extractor.reset();
    EXPECT_EQ(extractor.calculate(&input), first);
    EXPECT_FALSE(first->getFeatures().empty());
}

TEST(FeatureExtractor, ImageThatOpenCVCannotTakeIsStatusOneInsteadOfAnException)
{
    // ORB takes 8-bit images only, and throws on others.
    cv::Mat deep;
    // Without a scale factor the values stay as they are and only the type grows to 16 bits. The
    // image still has one channel and the unit's own checks let it through, so the refusal comes
    // from OpenCV.
    photograph().convertTo(deep, CV_16U);
    ImgOpenCV input(deep);
    FeatureExtractor extractor("ORB");
    EXPECT_EQ(extractor.calculate(&input), nullptr);
    EXPECT_EQ(extractor.getStatus(), 1);
    // The unit's text, the type number and OpenCV's own error text are joined, so a new wording in
    // OpenCV makes this check fail.
    EXPECT_EQ(extractor.getStatusMessage().toStdString(),
              (extractorUnit + "FeatureExtractor input was refused by feature detection (FeatureExtractor input "
                               "has type=2): Unspecified error: Invalid number of channels in input image: "
                               "'VScn::contains(scn)' where 'scn' is 1")
                  .toStdString());
}

namespace
{
#if defined(__SANITIZE_ADDRESS__)
// Decides how memory is made scarce: by a limit on the address space in a plain build, by the
// sanitizer's own option in an instrumented one.
const bool underAddressSanitizer = true;
#else
const bool underAddressSanitizer = false;
#endif

// How the detector allocates what it runs out of: OpenCV's own allocator
// throws its "Insufficient memory", operator new std::bad_alloc.
struct MemoryCase
{
    const char* title;
    const char* algorithm;
    bool throughOperatorNew;

    friend void PrintTo(const MemoryCase& c, std::ostream* os) { *os << c.title; }
};

// The ending of the name matters: googletest runs suites whose names end in DeathTest ahead of the
// others, before other tests have had a chance to start threads.
class FeatureExtractorMemoryDeathTest : public testing::TestWithParam<MemoryCase>
{
};

// Little memory beyond the image of 16 MB: 64 MiB of address space more
// than the process holds, or under the sanitizer no single allocation above
// 32 MiB (set in the child's environment, which the sanitizer reads first).
const char* const childAllocationLimit = "allocator_may_return_null=1:max_allocation_size_mb=32";

// The limit is what the process holds at this moment plus 64 MiB, so it has to be set after the
// image and the unit are built. The first field of statm is the total size in pages: 25600 pages
// of 4096 bytes are 100 MiB, which gives a limit of 164 MiB.
void limitAddressSpace()
{
    if (underAddressSanitizer) {
        return;
    }
    long pages = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr || std::fscanf(statm, "%ld", &pages) != 1) {
        // Going on without a limit would leave the detector all the memory it wants, and the
        // shortage would not be tested.
        std::abort();
    }
    std::fclose(statm);
    const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (64 << 20);
    // Soft and hard limit are the same, so a process without privileges cannot raise it again.
    // This is for the child only.
    const rlimit bound{limit, limit};
    ::setrlimit(RLIMIT_AS, &bound);
}

// Returns two texts: what the call gave, then what it has to give. Each starts with the word for a
// null or a real result, so one comparison covers both the pointer and the message.
ChildProcess::Seen detectUnderAMemoryLimit(const char* algorithm)
{
    // No worker threads, whose stacks would take the address space.
    cv::setNumThreads(0);
    cv::Mat noise(4000, 4000, CV_8UC1);
    // The upper bound is exclusive, so bytes run from 0 to 255. Random pixels offer corner
    // detectors far more candidates than a plain image would.
    cv::randu(noise, 0, 256);
    ImgOpenCV input(noise);
    // Drops this handle before the limit is measured, so that the pixels are not held twice while
    // it is worked out.
    noise.release();
    FeatureExtractor extractor(algorithm);
    // Comes right before the call, so that the 64 MiB are left to the detection and not used up by
    // the image or the unit.
    limitAddressSpace();
    // Kept in a variable because the message may be read only after calculate() has run.
    const bool none = extractor.calculate(&input) == nullptr;
    return {(none ? "NULL " : "key points ") + extractor.getStatusMessage(),
            "NULL " + extractorUnit + "memory ran out in feature detection on FeatureExtractor input (4000 x 4000, "
                                      "type=0)"};
}
}

// Regression: out of memory (first seen on a 20000 x 20000 image) AGAST,
// MSER and BRISK threw std::bad_alloc out of the unit, which ended a host,
// and SIFT, GFTT and HARRIS read "wrong type of image data". The memory runs
// out in a child process.
TEST_P(FeatureExtractorMemoryDeathTest, RunningOutIsStatusOneAndNull)
{
    const MemoryCase& c = GetParam();
    if (c.throughOperatorNew && underAddressSanitizer) {
        GTEST_SKIP() << "ASan reports an operator new it cannot serve and ends the process; it never throws";
    }
    // qgetenv() gives an empty array both for an unset variable and for an empty one. Whether it
    // was set is therefore kept apart, so that the same state can be put back.
    const bool hadOptions = qEnvironmentVariableIsSet("ASAN_OPTIONS");
    const QByteArray options = qgetenv("ASAN_OPTIONS");
    // Options are separated by colons, so the limit goes behind what is there: "a=1" becomes
    // "a=1:allocator_may_return_null=1" and so on, and an empty value gets no leading colon.
    qputenv("ASAN_OPTIONS", options + (options.isEmpty() ? "" : ":") + childAllocationLimit);
    // The variable has to be in place before this call, since the sanitizer reads its options when
    // a process starts. It is put back afterwards so that later children do not inherit the limit.
    ChildProcess::expectToSee([&c] { return detectUnderAMemoryLimit(c.algorithm); });
    if (hadOptions) {
        qputenv("ASAN_OPTIONS", options);
    } else {
        qunsetenv("ASAN_OPTIONS");
    }
}

INSTANTIATE_TEST_SUITE_P(Algorithms, FeatureExtractorMemoryDeathTest,
                         testing::Values(MemoryCase{"SIFT", "SIFT", false}, MemoryCase{"GFTT", "GFTT", false},
                                         MemoryCase{"HARRIS", "HARRIS", false}, MemoryCase{"AGAST", "AGAST", true},
                                         MemoryCase{"MSER", "MSER", true}, MemoryCase{"BRISK", "BRISK", true}),
                         NamedByTitle());

TEST(DescriptorExtractor, RefusalsInTheirOrder)
{
    FeaturesOpenCV none;
    FeaturesOpenCV some;
    some.setFeatures({cv::KeyPoint(100, 100, 10)});
    ImgOpenCV grey(photograph());
    ImgOpenCV colour(cv::Mat(40, 50, CV_8UC3, cv::Scalar(7)));
    struct Case
    {
        const char* title;
        const char* algorithm;
        ImgOpenCV* input;
        FeaturesOpenCV* keyPoints;
        QString message;
    };
    // The SURF row with an empty list reports the list, so the list is checked before the
    // extractor. A null list gives the same message as an empty one.
    const Case cases[] = {
        {"NULL input", "ORB", nullptr, &some, "DescriptorExtractor input is NULL"},
        {"colour input", "ORB", &colour, &some,
         "DescriptorExtractor input has wrong number of image channels(DescriptorExtractor input has 3 channels "
         "instedOf 1 channels)"},
        {"no key points", "ORB", &grey, &none, noKeyPoints},
        {"no key points before no extractor", "SURF", &grey, &none, noKeyPoints},
        {"NULL key points", "ORB", &grey, nullptr, noKeyPoints},
        {"no extractor", "SURF", &grey, &some, noExtractor},
    };
    for (const Case& c : cases) {
        DescriptorExtractor extractor(c.algorithm);
        EXPECT_EQ(extractor.calculate(c.input, c.keyPoints), nullptr) << c.title;
        EXPECT_EQ(extractor.getStatus(), 1) << c.title;
        EXPECT_EQ(extractor.getStatusMessage().toStdString(), (descriptorUnit + c.message).toStdString()) << c.title;
    }
}

TEST(DescriptorExtractor, DroppedKeyPointsLeaveTheGivenListAlone)
{
    // ORB cannot describe key points at the border of the image.
    FeaturesOpenCV keyPoints;
    // Around the corner point (0, 0) ORB's patch would reach out of the image. The other two lie
    // well inside the photograph, so three key points give two rows.
    const std::vector<cv::KeyPoint> given{cv::KeyPoint(0, 0, 31), cv::KeyPoint(150, 100, 31),
                                          cv::KeyPoint(200, 150, 31)};
    keyPoints.setFeatures(given);
    ImgOpenCV input(photograph());
    DescriptorExtractor extractor("ORB");
    ImgOpenCV* first = extractor.calculate(&input, &keyPoints);
    ASSERT_NE(first, nullptr) << extractor.getStatusMessage().toStdString();
    EXPECT_EQ(first->getDataConst()->rows, 2);
    // The caller's list keeps all three, so after a drop the rows of the matrix no longer line up
    // with the list by index.
    ASSERT_EQ(keyPoints.getFeatures().size(), 3u);
    EXPECT_EQ(keyPoints.getFeatures()[0].pt, given[0].pt);

    FeaturesOpenCV one;
    one.setFeatures({cv::KeyPoint(150, 100, 31)});
    // The same matrix carrier is filled again, and its rows go from 2 to 1 when read through the
    // earlier pointer.
    EXPECT_EQ(extractor.calculate(&input, &one), first);
    EXPECT_EQ(first->getDataConst()->rows, 1);
}

TEST(DescriptorExtractor, KeyPointsItCannotDescribeAreStatusOneInsteadOfAnException)
{
    // KAZE describes only key points that a KAZE detector found.
    FeatureExtractor detector("ORB");
    ImgOpenCV input(photograph());
    // ORB leaves class_id at its default of -1. KAZE needs it to be 0 or more, which is the
    // condition quoted in the message below.
    FeaturesOpenCV* keyPoints = detector.calculate(&input);
    ASSERT_NE(keyPoints, nullptr);
    DescriptorExtractor extractor("KAZE");
    EXPECT_EQ(extractor.calculate(&input, keyPoints), nullptr);
    EXPECT_EQ(extractor.getStatus(), 1);
    EXPECT_EQ(extractor.getStatusMessage().toStdString(),
              (descriptorUnit + "DescriptorExtractor input was refused by descriptor extraction (DescriptorExtractor "
                                "input has type=0): Assertion failed: 0 <= kpts[i].class_id && kpts[i].class_id < "
                                "static_cast<int>(evolution_.size())")
                  .toStdString());
}

TEST(FeatureUnits, CountedWithTheirResultObjects)
{
    // Each unit counts once and brings one result object: a key point list for the detector and an
    // image carrier for the extractor. Only the units are deleted below, so the counts come back
    // to the start only if the units delete their results.
    CounterSnapshot counts;
    auto* detector = new FeatureExtractor("ORB");
    auto* extractor = new DescriptorExtractor("ORB");
    EXPECT_EQ(counts.changes().value("FeatureExtractor"), 1);
    EXPECT_EQ(counts.changes().value("FeaturesOpenCV"), 1);
    EXPECT_EQ(counts.changes().value("DescriptorExtractor"), 1);
    EXPECT_EQ(counts.changes().value("ImgOpenCV"), 1);
    EXPECT_EQ(detector->getUnit(), static_cast<Unit*>(detector));
    // The form with a mask is reached through another base class, whose pointer may differ in
    // address from the object's. getUnit() has to lead from there to the Unit part of the same
    // detector.
    iBinaryOperationG<ImgOpenCV, ImgOpenCV, FeaturesOpenCV>* masked = detector;
    const Unit* unit = masked->getUnit();
    EXPECT_EQ(unit, static_cast<Unit*>(detector));
    delete detector;
    delete extractor;
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}
