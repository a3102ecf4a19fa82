/*
 * Tests the matching of descriptors, the filtering of matches by distance and the gathering of the
 * result, first as a chain on photographs and then unit by unit on small made data. In the chain
 * the image's descriptors are the query side and the template's the train side, so queryIdx points
 * into the image's key points and trainIdx into the template's. Matches are judged by a homography
 * known beforehand. The units own their result objects and refill them on the next call, so the
 * chain has to outlive the result it returned.
 */
#include "lumivex/Data/FeaturesOpenCV.h"
#include "lumivex/Data/FindFeatureResultOpenCV.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Data/MatchOpenCV.h"
#include "lumivex/Features/DescriptorExtractor.h"
#include "lumivex/Features/DescriptorMatcher.h"
#include "lumivex/Features/FeatureExtractor.h"
#include "lumivex/Features/FindFeatureResultCreator.h"
#include "lumivex/Features/MatchOpenCVFilter.h"
#include "samples/CounterSnapshot.h"
#include "support/NamedByTitle.h"
#include "support/SampleData.h"

#include <gtest/gtest.h>

#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <limits>
#include <ostream>
#include <vector>

namespace
{
// 17 is the number of letters in DescriptorMatcher, in the form the Itanium C++ ABI gives to
// names.
const QString matcherUnit = "17DescriptorMatcher: ";
const float notANumber = std::numeric_limits<float>::quiet_NaN();

// Gives an empty image when the sample cannot be loaded, which the tests assert on before they use
// it.
cv::Mat greyPhotograph(const std::string& name, double scale)
{
    cv::Mat colour;
    cv::Mat grey;
    if (SampleData::loadColour(name, colour)) {
        cv::cvtColor(colour, grey, cv::COLOR_BGR2GRAY);
        cv::resize(grey, grey, cv::Size(), scale, scale, cv::INTER_AREA);
    }
    return grey;
}

// The whole chain of units, as a host's pipeline runs it: key points and
// descriptors of a template and of an image, the image's descriptors
// matched against the template's, the matches filtered and gathered.
struct FeatureChain
{
    // Two detectors and two describers are needed because each unit has a single result object.
    // One detector run on both pictures would overwrite the template's key points with the
    // image's, while the final record has to point at both.
    FeatureExtractor templateDetector;
    FeatureExtractor imageDetector;
    DescriptorExtractor templateDescriber;
    DescriptorExtractor imageDescriber;
    DescriptorMatcher matcher;
    MatchOpenCVFilter filter;
    FindFeatureResultCreator creator;

    FeatureChain(const char* algorithm, const char* matcherName, double threshold)
        : templateDetector(algorithm), imageDetector(algorithm), templateDescriber(algorithm),
          imageDescriber(algorithm), matcher(matcherName), filter(threshold)
    {
    }

    FindFeatureResultOpenCV* run(const cv::Mat& templatePixels, const cv::Mat& imagePixels)
    {
        // These two wrappers end with the call. The returned record does not point at them, only
        // at the key points and matches that the units own.
        ImgOpenCV templateImage(templatePixels);
        ImgOpenCV image(imagePixels);
        FeaturesOpenCV* templateFeatures = templateDetector.calculate(&templateImage);
        FeaturesOpenCV* imageFeatures = imageDetector.calculate(&image);
        // No step is checked here. A null from one unit is passed on, the describers and the
        // matcher refuse it, and the filter turns it into an empty list, so a break in the chain
        // arrives as zero matches.
        ImgOpenCV* templateDescriptors = templateDescriber.calculate(&templateImage, templateFeatures);
        ImgOpenCV* imageDescriptors = imageDescriber.calculate(&image, imageFeatures);
        // Query first, then train. Swapped arguments would also swap the meaning of queryIdx and
        // trainIdx, which shareConsistentWith() relies on.
        MatchOpenCV* matches = matcher.calculate(imageDescriptors, templateDescriptors);
        return creator.calculate(templateFeatures, imageFeatures, filter.calculate(matches));
    }
};

// The share of matches whose template key point, carried by the known
// homography, lands within 3 pixels of its image key point.
double shareConsistentWith(const cv::Mat& homography, FindFeatureResultOpenCV* result)
{
    const std::vector<cv::KeyPoint> templatePoints = result->getTemplateFeatures()->getFeatures();
    const std::vector<cv::KeyPoint> imagePoints = result->getImageFeatures()->getFeatures();
    const std::vector<cv::DMatch> matches = result->getMatchPoints()->getMatch();
    int consistent = 0;
    for (const cv::DMatch& m : matches) {
        std::vector<cv::Point2f> carried;
        // The homography leads from the template to the image, so the train point is carried and
        // the query point is the target. perspectiveTransform() works on lists, hence the vector
        // of one. at() throws if a match points past the key points, which would happen if matches
        // and lists came from different runs.
        cv::perspectiveTransform(std::vector<cv::Point2f>{templatePoints.at(m.trainIdx).pt}, carried, homography);
        consistent += cv::norm(carried[0] - imagePoints.at(m.queryIdx).pt) < 3.0 ? 1 : 0;
    }
    // Without matches the share is 0.0 and not a division by zero, so an empty result fails the
    // lower bounds in the tests.
    return matches.empty() ? 0.0 : static_cast<double>(consistent) / matches.size();
}

struct WarpCase
{
    const char* title;
    const char* algorithm;
    const char* matcher;
    // Measured in the matcher's own unit, so values cannot be compared across rows. For Hamming it
    // is the number of differing bits, 25 of ORB's 256, while for SIFT it is the Euclidean
    // distance between two float vectors.
    double threshold;

    friend void PrintTo(const WarpCase& c, std::ostream* os) { *os << c.algorithm << " with " << c.matcher; }
};

class WarpedPhotograph : public testing::TestWithParam<WarpCase>
{
};

// Builds one match for each distance, with index fields that tell the matches apart: entry i gets
// queryIdx i, trainIdx 2i and imgIdx 1. A filter that mixed up or lost fields would show in them.
MatchOpenCV matchesOf(const std::vector<float>& distances)
{
    std::vector<cv::DMatch> list;
    for (std::size_t i = 0; i < distances.size(); ++i) {
        list.emplace_back(static_cast<int>(i), static_cast<int>(i * 2), 1, distances[i]);
    }
    MatchOpenCV carrier;
    carrier.setMatch(list);
    return carrier;
}

// Keeps the order of the list, so a comparison checks both which matches are there and in what
// sequence.
std::vector<float> distancesOf(MatchOpenCV* matches)
{
    std::vector<float> distances;
    for (const cv::DMatch& m : matches->getMatch()) {
        distances.push_back(m.distance);
    }
    return distances;
}

// Two descriptor matrices whose rows pair up by index: train row i is query
// row i with one bit flipped.
void pairedDescriptors(cv::Mat& query, cv::Mat& train)
{
    query = cv::Mat(6, 32, CV_8UC1);
    cv::randu(query, cv::Scalar(0), cv::Scalar(256));
    // A plain assignment would share the pixels, and the flips below would then change both
    // matrices.
    train = query.clone();
    for (int i = 0; i < train.rows; ++i) {
        // Flips the lowest bit of byte i, so a pair is 1 bit apart, while two random rows of 256
        // bits differ in about 128. The nearest row is therefore the partner. The index serves as
        // row and column, so there must not be more rows than columns.
        train.at<uchar>(i, i) ^= 1;
    }
}
}

TEST_P(WarpedPhotograph, MatchesAgreeWithTheKnownHomography)
{
    const cv::Mat picture = greyPhotograph("building.jpg", 0.5);
    ASSERT_FALSE(picture.empty());
    // Carries the point (0, 0) to (20, 30). The last row adds perspective: for (100, 200) the
    // divisor is 0.01 + 0.01 + 1 = 1.02, so (140, 210) becomes about (137.3, 205.9).
    const cv::Mat homography = (cv::Mat_<double>(3, 3) << 0.9, 0.15, 20, -0.1, 0.95, 30, 1e-4, 5e-5, 1);
    cv::Mat warped;
    // warpPerspective() takes the matrix as the way from source to target and inverts it itself,
    // so the same matrix serves for the check below. The output keeps the size of the picture, and
    // what falls outside is cut off.
    cv::warpPerspective(picture, warped, homography, picture.size());

    FeatureChain chain(GetParam().algorithm, GetParam().matcher, GetParam().threshold);
    FindFeatureResultOpenCV* result = chain.run(picture, warped);
    ASSERT_NE(result->getMatchPoints(), nullptr) << chain.matcher.getStatusMessage().toStdString();
    EXPECT_GE(result->getMatchPoints()->getMatch().size(), 50u);
    // Some wrong matches are expected to pass the filter: of 50 matches, 35 have to land within
    // the 3 pixels.
    EXPECT_GE(shareConsistentWith(homography, result), 0.7);
}

INSTANTIATE_TEST_SUITE_P(Algorithms, WarpedPhotograph,
                         testing::Values(WarpCase{"ORB", "ORB", "BruteForce-Hamming", 25},
                                         WarpCase{"SIFT", "SIFT", "BruteForce", 60},
                                         WarpCase{"SIFTWithFlann", "SIFT", "FlannBased", 60},
                                         WarpCase{"BRISK", "BRISK", "BruteForce-Hamming", 30}),
                         NamedByTitle());

TEST(DescriptorMatcher, RealViewpointChangeAgreesWithItsMeasuredHomography)
{
    // Two photographs of one wall from different viewpoints, with the
    // homography measured between them.
    const cv::Mat first = greyPhotograph("graf1.png", 1.0);
    // Both pictures stay at full size, because the measured homography holds for their original
    // pixels. Scaled pictures would need a scaled matrix.
    const cv::Mat third = greyPhotograph("graf3.png", 1.0);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(third.empty());
    cv::Mat homography;
    cv::FileStorage measured(SampleData::path("H1to3p.xml"), cv::FileStorage::READ);
    ASSERT_TRUE(measured.isOpened());
    measured["H13"] >> homography;
    // Catches a file that opens but holds no such matrix.
    ASSERT_EQ(homography.size(), cv::Size(3, 3));

    // The first picture plays the template and the third the image, so the chain runs in the
    // direction of H13.
    FeatureChain chain("AKAZE", "BruteForce-Hamming", 60);
    FindFeatureResultOpenCV* result = chain.run(first, third);
    ASSERT_NE(result->getMatchPoints(), nullptr);
    EXPECT_GE(result->getMatchPoints()->getMatch().size(), 40u);
    EXPECT_GE(shareConsistentWith(homography, result), 0.8);
}

TEST(DescriptorMatcher, MaskAllowsOnlyItsPairs)
{
    cv::Mat query;
    cv::Mat train;
    pairedDescriptors(query, train);
    ImgOpenCV queryImage(query);
    ImgOpenCV trainImage(train);
    DescriptorMatcher matcher("BruteForce-Hamming");
    MatchOpenCV* unmasked = matcher.calculate(&queryImage, &trainImage);
    ASSERT_NE(unmasked, nullptr);
    for (const cv::DMatch& m : unmasked->getMatch()) {
        EXPECT_EQ(m.trainIdx, m.queryIdx);
        EXPECT_EQ(m.distance, 1.0f);
    }

    // Each query may pair only with the train row after its own.
    cv::Mat allowed(6, 6, CV_8UC1, cv::Scalar(0));
    // The mask has a row for each query and a column for each train row, and nonzero allows the
    // pair. Query 5 would need train row 6, which does not exist, so its mask row stays zero and
    // it gets no match: 5 pairs instead of 6.
    for (int i = 0; i < 5; ++i) {
        allowed.at<uchar>(i, i + 1) = 1;
    }
    ImgOpenCV mask(allowed);
    // Refills the list behind `unmasked` as well, so the matches without a mask had to be checked
    // before this call.
    MatchOpenCV* masked = matcher.calculate(&queryImage, &trainImage, &mask);
    EXPECT_EQ(masked, unmasked) << "one result object";
    const std::vector<cv::DMatch> pairs = masked->getMatch();
    ASSERT_EQ(pairs.size(), 5u);
    for (const cv::DMatch& m : pairs) {
        EXPECT_EQ(m.trainIdx, m.queryIdx + 1);
    }
    EXPECT_EQ(matcher.calculate(&queryImage, &trainImage, nullptr)->getMatch().size(), 6u) << "NULL mask: all";
}

// The names DescriptorMatcher.h lists, each with descriptors of the kind it
// takes; a name in another case is unknown.
TEST(DescriptorMatcher, EveryListedNameMatchesEachRowWithItsPair)
{
    cv::Mat query;
    cv::Mat train;
    pairedDescriptors(query, train);
    ImgOpenCV bytesQuery(query);
    ImgOpenCV bytesTrain(train);
    cv::Mat floatQuery;
    cv::Mat floatTrain;
    // The conversion keeps the values. A flipped lowest bit changes one column by 1, so partners
    // stay nearest by L1 and L2 distance too.
    query.convertTo(floatQuery, CV_32F);
    train.convertTo(floatTrain, CV_32F);
    ImgOpenCV floatsQuery(floatQuery);
    ImgOpenCV floatsTrain(floatTrain);
    for (const char* name : {"BruteForce", "BruteForce-L1", "BruteForce-SL2", "FlannBased", "BruteForce-Hamming",
                             "BruteForce-HammingLUT", "BruteForce-Hamming(2)"}) {
        // Hamming distance counts bits and needs bytes. The other names get floats, which
        // FlannBased requires with its default index, as a later test shows.
        const bool bytes = QString(name).contains("Hamming");
        DescriptorMatcher matcher(name);
        MatchOpenCV* found = bytes ? matcher.calculate(&bytesQuery, &bytesTrain)
                                   : matcher.calculate(&floatsQuery, &floatsTrain);
        ASSERT_NE(found, nullptr) << name << ": " << matcher.getStatusMessage().toStdString();
        const std::vector<cv::DMatch> pairs = found->getMatch();
        ASSERT_EQ(pairs.size(), 6u) << name;
        for (const cv::DMatch& m : pairs) {
            EXPECT_EQ(m.trainIdx, m.queryIdx) << name;
        }
    }
    DescriptorMatcher lowerCase("bruteforce-hamming");
    EXPECT_EQ(lowerCase.calculate(&bytesQuery, &bytesTrain), nullptr);
    EXPECT_EQ(lowerCase.getStatusMessage().toStdString(),
              (matcherUnit +
               "DescriptorMatcher::computeMatch(ImgOpenCV* input1, ImgOpenCV* input2):Cannot create descriptor matcher")
                  .toStdString());
}

TEST(DescriptorMatcher, RefusalsInTheirOrder)
{
    cv::Mat query;
    cv::Mat train;
    pairedDescriptors(query, train);
    ImgOpenCV good(query);
    ImgOpenCV colour(cv::Mat(4, 32, CV_8UC3, cv::Scalar(1)));
    ImgOpenCV empty;
    struct Case
    {
        const char* title;
        const char* algorithm;
        ImgOpenCV* input1;
        ImgOpenCV* input2;
        // Chooses the overload with a mask, which is called here with a null mask. Null stands for
        // no mask and is not refused, but the two overloads word the missing matcher differently.
        bool masked;
        QString message;
    };
    const QString noMatcher =
        "DescriptorMatcher::computeMatch(ImgOpenCV* input1, ImgOpenCV* input2):Cannot create descriptor matcher";
    const QString noMaskedMatcher = "DescriptorMatcher::computeMatch(ImgOpenCV* input1, ImgOpenCV* input2,ImgOpenCV* "
                                    "mask): Cannot create descriptor matcher";
    // Rows with two things wrong fix the order: two null inputs report input1, and an unknown name
    // with a colour second input reports input2. The missing matcher therefore comes last.
    const Case cases[] = {
        {"NULL first", "BruteForce", nullptr, nullptr, false, "DescriptorMatcher input1 is NULL"},
        {"empty first", "BruteForce", &empty, &good, false, "DescriptorMatcher input1 has zero cols"},
        {"colour first", "BruteForce", &colour, &good, false,
         "DescriptorMatcher input1 has wrong number of image channels(DescriptorMatcher input1 has 3 channels "
         "instedOf 1 channels)"},
        {"colour second", "BruteForce", &good, &colour, true,
         "DescriptorMatcher input2 has wrong number of image channels(DescriptorMatcher input2 has 3 channels "
         "instedOf 1 channels)"},
        {"NULL second", "BruteForce", &good, nullptr, true, "DescriptorMatcher input2 is NULL"},
        {"unknown name", "BruteForce-L3", &good, &good, false, noMatcher},
        {"unknown name, masked", "Nonsense", &good, &good, true, noMaskedMatcher},
        {"unknown name after the inputs", "Nonsense", &good, &colour, false,
         "DescriptorMatcher input2 has wrong number of image channels(DescriptorMatcher input2 has 3 channels "
         "instedOf 1 channels)"},
    };
    for (const Case& c : cases) {
        DescriptorMatcher matcher(c.algorithm);
        MatchOpenCV* found = c.masked ? matcher.calculate(c.input1, c.input2, nullptr)
                                      : matcher.calculate(c.input1, c.input2);
        EXPECT_EQ(found, nullptr) << c.title;
        EXPECT_EQ(matcher.getStatus(), 1) << c.title;
        EXPECT_EQ(matcher.getStatusMessage().toStdString(), (matcherUnit + c.message).toStdString()) << c.title;
    }
}

TEST(DescriptorMatcher, WhatOpenCVCannotMatchIsStatusOneInsteadOfAnException)
{
    cv::Mat query;
    cv::Mat train;
    pairedDescriptors(query, train);
    ImgOpenCV bytes(query);
    // This and the next two have one channel and are not empty, so the unit's own checks let them
    // through and the refusal comes from OpenCV.
    ImgOpenCV otherWidth(cv::Mat(6, 16, CV_8UC1, cv::Scalar(3)));
    ImgOpenCV floats(cv::Mat(6, 32, CV_32FC1, cv::Scalar(3)));
    ImgOpenCV wrongMask(cv::Mat(2, 2, CV_8UC1, cv::Scalar(1)));
    // The inputs that the matcher does take, for the run after reset.
    struct Case
    {
        const char* title;
        const char* algorithm;
        ImgOpenCV* input2;
        ImgOpenCV* mask;
        // Given as both inputs after reset(), so it has to suit the algorithm: bytes for the brute
        // force matchers, floats for FlannBased.
        ImgOpenCV* taken;
        // OpenCV's reason.
        const char* reason;
    };
    const Case cases[] = {
        {"rows of another width", "BruteForce-Hamming", &otherWidth, nullptr, &bytes,
         "Assertion failed: type == src2.type() && src1.cols == src2.cols && (type == CV_32F || type == CV_8U)"},
        {"rows of another type", "BruteForce", &floats, nullptr, &bytes,
         "Assertion failed: _queryDescriptors.type() == trainDescType"},
        {"bytes for the float index", "FlannBased", &bytes, nullptr, &floats,
         "Unsupported format or combination of formats: type=0"},
        {"mask of another size", "BruteForce-Hamming", &bytes, &wrongMask, &bytes,
         "Assertion failed: masks[i].type() == CV_8UC1 && masks[i].rows == queryDescriptorsCount && masks[i].cols == "
         "rows"},
    };
    for (const Case& c : cases) {
        DescriptorMatcher matcher(c.algorithm);
        MatchOpenCV* found = c.mask != nullptr ? matcher.calculate(&bytes, c.input2, c.mask)
                                               : matcher.calculate(&bytes, c.input2);
        EXPECT_EQ(found, nullptr) << c.title;
        EXPECT_EQ(matcher.getStatus(), 1) << c.title;
        // The message names input1 and its type 0 in each row, even where the second input or the
        // mask is what OpenCV refused. Only the reason at the end tells the cases apart.
        EXPECT_EQ(matcher.getStatusMessage().toStdString(),
                  (matcherUnit + "DescriptorMatcher input1 was refused by descriptor matching (DescriptorMatcher "
                                 "input1 has type=0): " + c.reason)
                      .toStdString())
            << c.title;
        // Nothing more until reset.
        EXPECT_EQ(matcher.calculate(c.taken, c.taken), nullptr) << c.title;
        // Clears the status, after which the same matcher works again: a refusal by OpenCV does
        // not leave it unusable.
        matcher.reset();
        EXPECT_NE(matcher.calculate(c.taken, c.taken), nullptr) << c.title;
    }
}

TEST(MatchOpenCVFilter, KeepsDistancesStrictlyBelowTheThresholdInOrder)
{
    struct Case
    {
        const char* title;
        std::vector<float> distances;
        double threshold;
        std::vector<float> kept;
    };
    // A match stays when its distance is less than the threshold. Comparisons with NaN are false,
    // so a NaN on either side drops the match, and a distance equal to the threshold is dropped as
    // well.
    const Case cases[] = {
        {"equal is dropped, just below kept", {5.0f, 4.999f, 7.0f, 1.0f}, 5.0, {4.999f, 1.0f}},
        {"NaN distance dropped", {notANumber, 2.0f}, 3.0, {2.0f}},
        {"NaN threshold keeps nothing", {1.0f, 2.0f}, std::numeric_limits<double>::quiet_NaN(), {}},
        {"negative threshold", {0.0f, -1.0f}, 0.0, {-1.0f}},
        {"nothing to filter", {}, 10.0, {}},
    };
    for (const Case& c : cases) {
        MatchOpenCV given = matchesOf(c.distances);
        MatchOpenCVFilter filter;
        double threshold = c.threshold;
        MatchOpenCV* filtered = filter.calculate(&given, &threshold);
        EXPECT_EQ(distancesOf(filtered), c.kept) << c.title;
        EXPECT_EQ(given.getMatch().size(), c.distances.size()) << c.title << ": the given list is not changed";
        // The filter's own result goes back in as its input. If the filter cleared its result
        // before reading the input, nothing would be left and the count would be 0.
        EXPECT_EQ(filter.calculate(filtered, &threshold)->getMatch().size(), c.kept.size()) << c.title;
    }

    // Kept matches keep every field.
    MatchOpenCV given = matchesOf({9.0f, 1.0f});
    MatchOpenCVFilter filter(2.0);
    const std::vector<cv::DMatch> kept = filter.calculate(&given)->getMatch();
    // Of the distances 9.0 and 1.0 only the second is below 2.0, so the fields below are those of
    // entry 1: queryIdx 1, trainIdx 2, imgIdx 1.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].queryIdx, 1);
    EXPECT_EQ(kept[0].trainIdx, 2);
    EXPECT_EQ(kept[0].imgIdx, 1);
}

TEST(MatchOpenCVFilter, OneArgumentFormUsesTheThresholdOfConstruction)
{
    MatchOpenCV given = matchesOf({0.0f, 3.0f, -0.5f, 6.0f});
    MatchOpenCVFilter byDefault;
    MatchOpenCV* filtered = byDefault.calculate(&given);
    EXPECT_EQ(distancesOf(filtered), std::vector<float>{-0.5f}) << "only negative distances stay below 0";
    MatchOpenCVFilter withThreshold(4.0);
    EXPECT_EQ(distancesOf(withThreshold.calculate(&given)), (std::vector<float>{0.0f, 3.0f, -0.5f}));
    // A threshold given by pointer holds for that one call. 10.0 keeps all four matches, and the
    // next call without it keeps three again under the 4.0 of construction.
    double other = 10.0;
    EXPECT_EQ(withThreshold.calculate(&given, &other)->getMatch().size(), 4u);
    EXPECT_EQ(distancesOf(withThreshold.calculate(&given)), (std::vector<float>{0.0f, 3.0f, -0.5f}))
        << "the member threshold is not changed";

    // Nothing given, or no threshold: nothing kept, and never a failure.
    EXPECT_TRUE(withThreshold.calculate(nullptr)->getMatch().empty());
    // A null threshold keeps nothing. It does not fall back on the member's 4.0, which would keep
    // three.
    EXPECT_TRUE(withThreshold.calculate(&given, nullptr)->getMatch().empty());
    MatchOpenCV none;
    EXPECT_TRUE(withThreshold.calculate(&none, nullptr)->getMatch().empty());
    EXPECT_EQ(withThreshold.getStatus(), 0);
}

TEST(FindFeatureResultCreator, OneRecordPointingAtTheLatestThree)
{
    FeaturesOpenCV templateFeatures;
    FeaturesOpenCV imageFeatures;
    MatchOpenCV matches;
    FindFeatureResultCreator creator;
    FindFeatureResultOpenCV* record = creator.calculate(&templateFeatures, &imageFeatures, &matches);
    EXPECT_EQ(record->getTemplateFeatures(), &templateFeatures);
    EXPECT_EQ(record->getImageFeatures(), &imageFeatures);
    EXPECT_EQ(record->getMatchPoints(), &matches);

    // Arguments are stored as they come: the former image features now stand as the template's,
    // nulls replace the earlier pointers, and the status stays 0. The record is the same object,
    // so whoever held it sees the change.
    EXPECT_EQ(creator.calculate(&imageFeatures, nullptr, nullptr), record);
    EXPECT_EQ(record->getTemplateFeatures(), &imageFeatures);
    EXPECT_EQ(record->getImageFeatures(), nullptr);
    EXPECT_EQ(record->getMatchPoints(), nullptr);
    EXPECT_EQ(creator.getStatus(), 0);
}

TEST(MatchingUnits, CountedWithTheirResultObjects)
{
    CounterSnapshot counts;
    auto* matcher = new DescriptorMatcher("BruteForce");
    auto* filter = new MatchOpenCVFilter(1.0);
    auto* creator = new FindFeatureResultCreator;
    EXPECT_EQ(counts.changes().value("DescriptorMatcher"), 1);
    EXPECT_EQ(counts.changes().value("MatchOpenCVFilter"), 1);
    EXPECT_EQ(counts.changes().value("FindFeatureResultCreator"), 1);
    // One match list belongs to the matcher and one to the filter, while the creator brings the
    // single record. Only the three units are deleted below, so the last check also proves that
    // they delete these results.
    EXPECT_EQ(counts.changes().value("MatchOpenCV"), 2);
    EXPECT_EQ(counts.changes().value("FindFeatureResultOpenCV"), 1);
    EXPECT_EQ(matcher->getUnit(), static_cast<Unit*>(matcher));
    EXPECT_EQ(filter->getUnit(), static_cast<Unit*>(filter));
    EXPECT_EQ(creator->getUnit(), static_cast<Unit*>(creator));
    delete matcher;
    delete filter;
    delete creator;
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}
