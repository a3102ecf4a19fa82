/*
 * Checks the three objects that carry feature data between units: two hold OpenCV vectors by
 * value, and the third only links such carriers together. The value carriers are tested by
 * changing both the vector that went in and the vector that came out and then reading the carrier
 * again, so a shared buffer would show. The linking record is tested through instance counts,
 * where a snapshot taken at the start shows which objects a delete has ended.
 */
#include "lumivex/Data/FeaturesOpenCV.h"
#include "lumivex/Data/FindFeatureResultOpenCV.h"
#include "lumivex/Data/MatchOpenCV.h"
#include "samples/CounterSnapshot.h"

#include <gtest/gtest.h>

#include <opencv2/core/types.hpp>

#include <vector>

TEST(FeaturesOpenCV, HoldsItsOwnCopyOfTheKeyPoints)
{
    FeaturesOpenCV carrier;
    EXPECT_TRUE(carrier.getFeatures().empty());

    std::vector<cv::KeyPoint> given{cv::KeyPoint(1.5f, 2.5f, 3.0f, 45.0f, 0.25f, 1, 7),
                                    cv::KeyPoint(10.0f, 20.0f, 5.0f)};
    carrier.setFeatures(given);
    // Changing and shortening the source after the set would show through if the carrier looked at
    // the caller's vector. It still has to hand out two points, the first at x 1.5 and not 99.
    given[0].pt.x = 99.0f;
    given.pop_back();

    std::vector<cv::KeyPoint> handedOut = carrier.getFeatures();
    ASSERT_EQ(handedOut.size(), 2u);
    EXPECT_EQ(handedOut[0].pt, cv::Point2f(1.5f, 2.5f));
    EXPECT_FLOAT_EQ(handedOut[0].angle, 45.0f);
    EXPECT_EQ(handedOut[0].class_id, 7);
    handedOut[1].pt.y = -1.0f;
    EXPECT_EQ(carrier.getFeatures()[1].pt, cv::Point2f(10.0f, 20.0f));

    // A second set replaces the first one whole.
    carrier.setFeatures({cv::KeyPoint(0.0f, 0.0f, 1.0f)});
    EXPECT_EQ(carrier.getFeatures().size(), 1u);
}

TEST(MatchOpenCV, HoldsItsOwnCopyOfTheMatches)
{
    MatchOpenCV carrier;
    EXPECT_TRUE(carrier.getMatch().empty());

    std::vector<cv::DMatch> given{cv::DMatch(0, 3, 0.5f), cv::DMatch(1, 4, 2, 1.25f)};
    carrier.setMatch(given);
    given[0].distance = 100.0f;

    std::vector<cv::DMatch> handedOut = carrier.getMatch();
    ASSERT_EQ(handedOut.size(), 2u);
    EXPECT_EQ(handedOut[0].trainIdx, 3);
    EXPECT_FLOAT_EQ(handedOut[0].distance, 0.5f);
    EXPECT_EQ(handedOut[1].imgIdx, 2);
    handedOut.clear();
    EXPECT_EQ(carrier.getMatch().size(), 2u);

    carrier.setMatch({});
    EXPECT_TRUE(carrier.getMatch().empty());
}

TEST(FindFeatureResultOpenCV, PointsAtWhatItIsGivenAndOwnsNone)
{
    // Must come before the four allocations, because the counts below are differences against this
    // moment.
    CounterSnapshot snapshot;
    FeaturesOpenCV* templateFeatures = new FeaturesOpenCV;
    FeaturesOpenCV* imageFeatures = new FeaturesOpenCV;
    MatchOpenCV* matches = new MatchOpenCV;
    FindFeatureResultOpenCV* record = new FindFeatureResultOpenCV;
    EXPECT_EQ(snapshot.changes().value("FeaturesOpenCV"), 2);
    EXPECT_EQ(snapshot.changes().value("MatchOpenCV"), 1);
    EXPECT_EQ(snapshot.changes().value("FindFeatureResultOpenCV"), 1);

    EXPECT_EQ(record->getTemplateFeatures(), nullptr);
    EXPECT_EQ(record->getImageFeatures(), nullptr);
    EXPECT_EQ(record->getMatchPoints(), nullptr);

    record->setTemplateFeatures(templateFeatures);
    record->setImageFeatures(imageFeatures);
    record->setMatchPoints(matches);
    EXPECT_EQ(record->getTemplateFeatures(), templateFeatures);
    EXPECT_EQ(record->getImageFeatures(), imageFeatures);
    EXPECT_EQ(record->getMatchPoints(), matches);

    // The record goes first, while its three targets still live. Their counts staying at 2 and 1
    // prove that it deletes none of them, so whoever made them has to delete them.
    delete record;
    EXPECT_EQ(snapshot.changes().value("FindFeatureResultOpenCV"), 0);
    EXPECT_EQ(snapshot.changes().value("FeaturesOpenCV"), 2);
    EXPECT_EQ(snapshot.changes().value("MatchOpenCV"), 1);

    delete templateFeatures;
    delete imageFeatures;
    delete matches;
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}
