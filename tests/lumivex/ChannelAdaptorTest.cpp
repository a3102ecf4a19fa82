/*
 * Tests four adaptors, A3C, A3CU, A3CB and A3CT, which let a core for one-channel images work on
 * images of several channels by calling it per channel and merging the results. A Rig ties an
 * adaptor to a ScriptCore, which logs its inputs and can be told to misbehave on a chosen call. A
 * test sets that script, calculates, then compares the log, the result and the status text. Tables
 * of cases cover refused inputs and misbehaving cores. The tests on photographs use cores that do
 * real image work and compare the adaptor with the core run by hand on the planes.
 */
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Operations/A3C.h"
#include "lumivex/Operations/A3CB.h"
#include "lumivex/Operations/A3CT.h"
#include "lumivex/Operations/A3CU.h"
#include "lumivex/Operations/FFT.h"
#include "lumivex/Operations/InvFFT.h"
#include "lumivex/Validators/ImageValidator.h"
#include "samples/CounterSnapshot.h"
#include "support/PixelCompare.h"
#include "support/SampleData.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <memory>
#include <vector>

namespace
{
// What a core was called with: copies of its inputs and their addresses.
struct Call
{
    std::vector<cv::Mat> inputs;
    // Compared for identity, to tell a copy from the caller's own image; they are not dereferenced
    // here.
    std::vector<const ImgOpenCV*> addresses;
};

// A one-channel core for every form: the in-place form adds the call's
// number (1, 2, ...) to each pixel, the others add their inputs. It can fail,
// return no result without failing, or change the size of one result. Like
// any unit it does no work while its status is set.
class ScriptCore : public Unit, public iUnaryOperation, public iBinaryOperation, public iTernaryOperation
{
    INSTANCE_COUNTED

public:
    explicit ScriptCore(std::vector<Call>* log) : Unit("10ScriptCore"), log(log) {}

    // These three hold zero-based call numbers, counted by the length of the log. The value -1
    // matches no call, so a core left alone behaves well.
    int failOn = -1;
    int noResultOn = -1;
    int resizeOn = -1;
    bool emptyResults = false;

    Unit* getUnit() override { return this; }

    void calculate(ImgOpenCV* image) override
    {
        // The call is logged before works() is asked, so a refused call takes a number and leaves
        // an entry too.
        const int call = record({image});
        if (!works(call)) {
            return;
        }
        *image->getData() += cv::Scalar::all(call + 1);
        // shape() gets the image's own matrix by reference, so an assignment there replaces what
        // the image holds.
        shape(*image->getData(), call);
    }

    ImgOpenCV* calculate(ImgOpenCV* a, ImgOpenCV* b) override { return combine({a, b}); }
    ImgOpenCV* calculate(ImgOpenCV* a, ImgOpenCV* b, ImgOpenCV* c) override { return combine({a, b, c}); }

    // Public so that a test can check whether an adaptor hands out this object or one of its own.
    // The next call with two or three inputs overwrites it.
    ImgOpenCV result;

private:
    int record(const std::vector<ImgOpenCV*>& inputs)
    {
        Call call;
        for (ImgOpenCV* input : inputs) {
            // A clone, because the in-place form changes these very pixels right after the call is
            // logged.
            call.inputs.push_back(input->getDataConst()->clone());
            call.addresses.push_back(input);
        }
        log->push_back(call);
        // The index of the entry just added. A test that clears the log makes the numbering start
        // at 0 again.
        return static_cast<int>(log->size()) - 1;
    }

    bool works(int call)
    {
        // A failure sets the status and nothing here clears it, so later calls are logged but give
        // nothing until reset().
        if (getStatus() != 0) {
            return false;
        }
        if (call == failOn) {
            setStatusMessage(1, "failed on call " + QString::number(call));
            return false;
        }
        return true;
    }

    void shape(cv::Mat& m, int call)
    {
        if (emptyResults) {
            m = cv::Mat();
        } else if (call == resizeOn) {
            // One column narrower: 4 x 3 becomes 3 x 3, which no longer fits the other channels
            // when they are merged.
            m = m(cv::Rect(0, 0, m.cols - 1, m.rows)).clone();
        }
    }

    ImgOpenCV* combine(const std::vector<ImgOpenCV*>& inputs)
    {
        const int call = record(inputs);
        if (!works(call)) {
            return nullptr;
        }
        // Null while the status is still 0, so an adaptor has to look at the pointer as well as at
        // the status.
        if (call == noResultOn) {
            return nullptr;
        }
        // Summed in a clone so that the inputs keep their pixels. 8-bit sums saturate at 255; the
        // values used with this core stay far below that.
        cv::Mat sum = inputs[0]->getDataConst()->clone();
        for (std::size_t k = 1; k < inputs.size(); ++k) {
            sum += *inputs[k]->getDataConst();
        }
        shape(sum, call);
        result.setImg(sum);
        return &result;
    }

    std::vector<Call>* log;
};

// An image whose channel c holds base + 10 c everywhere.
cv::Mat channelsImage(int channels, int base = 0, cv::Size size = cv::Size(4, 3))
{
    std::vector<cv::Mat> planes;
    for (int c = 0; c < channels; ++c) {
        // For example, three channels with base 1 hold 1, 11 and 21.
        planes.emplace_back(size, CV_8UC1, cv::Scalar(base + 10 * c));
    }
    cv::Mat merged;
    cv::merge(planes, merged);
    return merged;
}

cv::Mat grey(int value, cv::Size size = cv::Size(4, 3))
{
    return cv::Mat(size, CV_8UC1, cv::Scalar(value));
}

// Each channel of the result holds one value: the list of them.
std::vector<int> channelValues(const ImgOpenCV* image)
{
    std::vector<cv::Mat> planes;
    cv::split(*image->getDataConst(), planes);
    std::vector<int> values;
    for (const cv::Mat& plane : planes) {
        double low = 0;
        double high = 0;
        cv::minMaxLoc(plane, &low, &high);
        // A channel with mixed values fails the test here, but its lowest value still goes into
        // the list.
        EXPECT_EQ(low, high);
        values.push_back(static_cast<int>(low));
    }
    return values;
}

// A ScriptCore and the calls it records, owned by an adaptor that takes the
// core through its Interface.
template <class Adaptor, class Interface>
struct Rig
{
    // The members are built in this order and each needs the one before it. Destruction runs
    // backwards, so the adaptor deletes the core while the log still exists.
    std::vector<Call> calls;
    ScriptCore* core = new ScriptCore(&calls);
    // The cast picks the interface. ScriptCore has three and A3C can be built from two of them, so
    // a bare ScriptCore pointer would be ambiguous there.
    Adaptor adaptor{static_cast<Interface*>(core)};
};

using UnaryRig = Rig<A3CU, iUnaryOperation>;
using BinaryRig = Rig<A3C, iBinaryOperation>;
using PairRig = Rig<A3CB, iBinaryOperation>;
using TernaryRig = Rig<A3CT, iTernaryOperation>;
}

TEST(A3CU, CallsTheCoreOncePerChannelOnCopies)
{
    for (int channels : {1, 2, 4}) {
        // A new rig for each channel count, so the call numbers start at 0 again. With four
        // channels the image ends as 1, 12, 23 and 34.
        UnaryRig rig;
        ImgOpenCV image(channelsImage(channels));
        rig.adaptor.calculate(&image);
        // Must stop the test on a mismatch, since the loop below indexes the log by channel.
        ASSERT_EQ(rig.calls.size(), std::size_t(channels));
        std::vector<int> expected;
        for (int c = 0; c < channels; ++c) {
            EXPECT_NE(rig.calls[c].addresses[0], &image);
            EXPECT_TRUE(PixelCompare::samePixels(rig.calls[c].inputs[0], grey(10 * c)));
            // Channel c was processed by call c, which adds c + 1.
            expected.push_back(10 * c + c + 1);
        }
        EXPECT_EQ(channelValues(&image), expected);
        EXPECT_EQ(rig.adaptor.getStatus(), 0);
        EXPECT_EQ(rig.adaptor.getStatusMessage(), "4A3CU: ");
    }
}

// When call 1 fails, channel 0 has already been processed and channel 2 is not sent to the core.
// The image can stay whole only if the adaptor writes nothing back before the last channel has
// succeeded.
TEST(A3CU, ACoreFailingOnTheSecondChannelLeavesTheImageAsItWas)
{
    UnaryRig rig;
    rig.core->failOn = 1;
    const cv::Mat original = channelsImage(3);
    ImgOpenCV image(original);
    rig.adaptor.calculate(&image);
    EXPECT_EQ(rig.calls.size(), 2u);
    EXPECT_TRUE(PixelCompare::samePixels(*image.getDataConst(), original));
    EXPECT_EQ(rig.adaptor.getStatus(), 1);
    // The adaptor puts its own name in front of the core's message, which already starts with the
    // core's name.
    EXPECT_EQ(rig.adaptor.getStatusMessage(), "4A3CU: 10ScriptCore: failed on call 1");

    // The core stays failed, and with it every call; reset, it recovers.
    rig.adaptor.calculate(&image);
    EXPECT_EQ(rig.adaptor.getStatusMessage(), "4A3CU: 10ScriptCore: failed on call 1");
    // Resetting the core is enough: the adaptor itself is not reset, yet its next call has to end
    // with status 0.
    rig.core->reset();
    rig.adaptor.calculate(&image);
    EXPECT_EQ(rig.adaptor.getStatus(), 0);
}

TEST(A3C, InPlaceFormWorksLikeA3CU)
{
    std::vector<Call> calls;
    A3C adaptor(static_cast<iUnaryOperation*>(new ScriptCore(&calls)));
    // Called through the interface, as a host that knows nothing of A3C would do it.
    iUnaryOperation* operation = &adaptor;
    ImgOpenCV image(channelsImage(3));
    operation->calculate(&image);
    // Call c adds c + 1: 0 + 1, 10 + 2 and 20 + 3.
    EXPECT_EQ(channelValues(&image), (std::vector<int>{1, 12, 23}));
    EXPECT_EQ(adaptor.getStatusMessage(), "3A3C: ");
}

namespace
{
struct UnaryRefusal
{
    const char* title;
    // Run on the core before the calculation, to set its switches; an empty function leaves it
    // well behaved.
    std::function<void(ScriptCore&)> script;
    cv::Mat image;
    bool null;
    // The text without the adaptor's name, which the test puts in front.
    const char* message;

    // GoogleTest finds this friend by argument-dependent lookup and prints the title instead of
    // the raw bytes of the struct.
    friend void PrintTo(const UnaryRefusal& r, std::ostream* os) { *os << r.title; }
};

class A3CURefusal : public testing::TestWithParam<UnaryRefusal>
{
};
}

// The adaptors check no input of their own; these would crash or throw.
TEST_P(A3CURefusal, SetsStatusOneAndLeavesTheImageAlone)
{
    const UnaryRefusal& r = GetParam();
    UnaryRig rig;
    r.script(*rig.core);
    ImgOpenCV image(r.image);
    rig.adaptor.calculate(r.null ? nullptr : &image);
    EXPECT_EQ(rig.adaptor.getStatus(), 1);
    EXPECT_EQ(rig.adaptor.getStatusMessage(), QString("4A3CU: ") + r.message);
    EXPECT_TRUE(PixelCompare::samePixels(*image.getDataConst(), r.image));
}

// In the last case the second channel comes back 3 columns wide and the others 4. The refusal
// names A3C::calculate() although the call went to an A3CU.
INSTANTIATE_TEST_SUITE_P(
    Inputs, A3CURefusal,
    testing::Values(UnaryRefusal{"null image", [](ScriptCore&) {}, cv::Mat(), true, "img is NULL"},
                    UnaryRefusal{"image without pixels", [](ScriptCore&) {}, cv::Mat(), false, "img has zero cols"},
                    UnaryRefusal{"channels of different sizes", [](ScriptCore& c) { c.resizeOn = 1; },
                                 channelsImage(3), false,
                                 "A3C::calculate() : channel results differ in size or depth and cannot be merged"}));

// Unlike one channel of another size, channels that are all equally empty still match each other,
// so this counts as success and not as a refusal.
TEST(A3CU, ChannelsEmptiedByTheCoreGiveAnImageWithoutPixels)
{
    UnaryRig rig;
    rig.core->emptyResults = true;
    ImgOpenCV image(channelsImage(3));
    rig.adaptor.calculate(&image);
    EXPECT_EQ(rig.adaptor.getStatus(), 0);
    EXPECT_TRUE(image.getDataConst()->empty());
}

TEST(A3C, AMissingCoreIsReportedForTheFormThatNeedsIt)
{
    std::vector<Call> calls;
    A3C unaryOnly(static_cast<iUnaryOperation*>(new ScriptCore(&calls)));
    ImgOpenCV one(channelsImage(3));
    ImgOpenCV two(grey(1));
    EXPECT_EQ(unaryOnly.calculate(&one, &two), nullptr);
    EXPECT_EQ(unaryOnly.getStatusMessage(),
              "3A3C: A3C::calculate() : binary operation core not set for binary operation");

    A3C binaryOnly(static_cast<iBinaryOperation*>(new ScriptCore(&calls)));
    const cv::Mat original = *one.getDataConst();
    binaryOnly.calculate(&one);
    EXPECT_EQ(binaryOnly.getStatusMessage(),
              "3A3C: A3C::calculate() : unary operation core not set for unary operation");
    EXPECT_TRUE(PixelCompare::samePixels(*one.getDataConst(), original));
    // Both cores write to this one log, so it shows that neither form fell back on the core of the
    // other.
    EXPECT_TRUE(calls.empty());

    // A null core is accepted by the constructor and reported when a calculation needs it.
    A3CU noCore(nullptr);
    noCore.calculate(&one);
    EXPECT_EQ(noCore.getStatusMessage(),
              "4A3CU: A3C::calculate() : unary operation core not set for unary operation");
    A3CB noBinaryCore(nullptr);
    EXPECT_EQ(noBinaryCore.calculate(&one, &two), nullptr);
    EXPECT_EQ(noBinaryCore.getStatusMessage(),
              "4A3CB: A3C::calculate() : binary operation core not set for binary operation");
}

// A one-channel image 2 is not copied: each call gets the caller's own object. The sums are 1 + 5,
// 11 + 5 and 21 + 5.
TEST(A3C, PairsEachChannelOfImageOneWithTheCallersOneChannelImageTwo)
{
    BinaryRig rig;
    ImgOpenCV one(channelsImage(3, 1));
    ImgOpenCV two(grey(5));
    ImgOpenCV* result = rig.adaptor.calculate(&one, &two);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(rig.calls.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(PixelCompare::samePixels(rig.calls[i].inputs[0], grey(1 + 10 * i)));
        EXPECT_EQ(rig.calls[i].addresses[1], &two);
    }
    EXPECT_EQ(channelValues(result), (std::vector<int>{6, 16, 26}));
}

// Image 1 has a fourth channel of 31 that is left out, so the result has three channels: 1 + 2, 11
// + 12 and 21 + 22.
TEST(A3C, UsesChannelsZeroToTwoOfBothImages)
{
    BinaryRig rig;
    ImgOpenCV one(channelsImage(4, 1));
    ImgOpenCV two(channelsImage(3, 2));
    ImgOpenCV* result = rig.adaptor.calculate(&one, &two);
    ASSERT_NE(result, nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(PixelCompare::samePixels(rig.calls[i].inputs[1], grey(2 + 10 * i)));
        EXPECT_NE(rig.calls[i].addresses[1], &two);
    }
    EXPECT_EQ(channelValues(result), (std::vector<int>{3, 23, 43}));
}

namespace
{
struct BinaryRefusal
{
    const char* title;
    std::function<void(ScriptCore&)> script;
    cv::Mat one;
    cv::Mat two;
    int nullInput; // 1 or 2, 0 for none
    const char* message;
    // How many calls the refused calculation may log. It is 0 when the inputs are turned down
    // before the core runs, and a call that fails is counted too.
    std::size_t coreCalls;

    friend void PrintTo(const BinaryRefusal& r, std::ostream* os) { *os << r.title; }
};

class A3CRefusal : public testing::TestWithParam<BinaryRefusal>
{
};

// The script for cases where the input is at fault and the core stays well behaved.
void noScript(ScriptCore&) {}
}

TEST_P(A3CRefusal, SetsStatusOneAndKeepsTheLastResult)
{
    const BinaryRefusal& r = GetParam();
    BinaryRig rig;
    ImgOpenCV good1(channelsImage(3)), good2(grey(1));
    ImgOpenCV* earlier = rig.adaptor.calculate(&good1, &good2);
    ASSERT_NE(earlier, nullptr);
    // Drops the three calls of the good calculation, so that the script's call numbers and the
    // expected count refer to the refused one alone.
    rig.calls.clear();
    r.script(*rig.core);

    ImgOpenCV one(r.one), two(r.two);
    EXPECT_EQ(rig.adaptor.calculate(r.nullInput == 1 ? nullptr : &one, r.nullInput == 2 ? nullptr : &two), nullptr);
    EXPECT_EQ(rig.adaptor.getStatus(), 1);
    EXPECT_EQ(rig.adaptor.getStatusMessage(), QString("3A3C: ") + r.message);
    EXPECT_EQ(rig.calls.size(), r.coreCalls);
    // The pointer from the good calculation still shows 0 + 1, 10 + 1 and 20 + 1. Results of a
    // calculation that fails halfway must therefore not reach the result image.
    EXPECT_EQ(channelValues(earlier), (std::vector<int>{1, 11, 21}));
}

// Image 2 may have one or three channels, as the tests above show, but not two or four. A core
// failing on call 2 has logged 3 calls, one without a result on call 1 has logged 2. A wrong size
// on call 2 shows up only once all 3 results are there.
INSTANTIATE_TEST_SUITE_P(
    Inputs, A3CRefusal,
    testing::Values(
        BinaryRefusal{"image 2 of two channels", noScript, channelsImage(3), channelsImage(2), 0,
                      "A3C::calculate() : Cannot compute on image 2 channels count: 2", 0},
        BinaryRefusal{"image 2 of four channels", noScript, channelsImage(3), channelsImage(4), 0,
                      "A3C::calculate() : Cannot compute on image 2 channels count: 4", 0},
        BinaryRefusal{"core failing", [](ScriptCore& c) { c.failOn = 2; }, channelsImage(3), grey(1), 0,
                      "10ScriptCore: failed on call 2", 3},
        // Faults of inputs and cores that would crash or throw.
        BinaryRefusal{"null image 1", noScript, cv::Mat(), grey(1), 1, "img1 is NULL", 0},
        BinaryRefusal{"image 1 without pixels", noScript, cv::Mat(), grey(1), 0, "img1 has zero cols", 0},
        BinaryRefusal{"image 1 of one channel", noScript, grey(1), grey(1), 0,
                      "img1 has wrong number of image channels(img1 has 1 channels instedOf 3 channels)", 0},
        BinaryRefusal{"null image 2", noScript, channelsImage(3), cv::Mat(), 2, "img2 is NULL", 0},
        BinaryRefusal{"core gives no result", [](ScriptCore& c) { c.noResultOn = 1; }, channelsImage(3), grey(1), 0,
                      "A3C::calculate() : operation core returned no result without an error", 2},
        BinaryRefusal{"results of different sizes", [](ScriptCore& c) { c.resizeOn = 2; }, channelsImage(3),
                      grey(1), 0, "A3C::calculate() : channel results differ in size or depth and cannot be merged",
                      3}));

// With one or four channels the core is called once, with the caller's own images, and has to cope
// with the channel count itself. The result is still an image of the adaptor's, equal in content
// to the core's.
TEST(A3CB, TakesTheDirectPathWhenNoInputHasThreeChannels)
{
    for (int channels1 : {1, 4}) {
        PairRig rig;
        ImgOpenCV one(channelsImage(channels1, 1));
        ImgOpenCV two(channelsImage(channels1, 2));
        ImgOpenCV* result = rig.adaptor.calculate(&one, &two);
        ASSERT_NE(result, nullptr);
        ASSERT_EQ(rig.calls.size(), 1u);
        EXPECT_EQ(rig.calls[0].addresses, (std::vector<const ImgOpenCV*>{&one, &two}));
        EXPECT_NE(result, &rig.core->result);
        EXPECT_TRUE(PixelCompare::samePixels(*result->getDataConst(), *rig.core->result.getDataConst()));
    }
}

TEST(A3CB, SplitsOnlyTheThreeChannelInputs)
{
    PairRig rig;
    ImgOpenCV one(grey(4));
    ImgOpenCV two(channelsImage(3, 1));
    ImgOpenCV* result = rig.adaptor.calculate(&one, &two);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(rig.calls.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // The grey input is handed over as a copy, where A3C passes the caller's own image 2. The
        // sums are 4 + 1, 4 + 11 and 4 + 21.
        EXPECT_NE(rig.calls[i].addresses[0], &one);
        EXPECT_TRUE(PixelCompare::samePixels(rig.calls[i].inputs[0], grey(4)));
        EXPECT_TRUE(PixelCompare::samePixels(rig.calls[i].inputs[1], grey(1 + 10 * i)));
    }
    EXPECT_EQ(channelValues(result), (std::vector<int>{5, 15, 25}));

    // The same result object, with the new content.
    ImgOpenCV three(channelsImage(3, 2));
    // A caller who wants to keep a result has to clone it before the next calculation, since the
    // earlier pointer now shows 2 + 1, 12 + 11 and 22 + 21.
    EXPECT_EQ(rig.adaptor.calculate(&three, &two), result);
    EXPECT_EQ(channelValues(result), (std::vector<int>{3, 23, 43}));
}

TEST(A3CB, RunsAgainAfterAFailedCall)
{
    PairRig rig;
    rig.core->failOn = 0;
    ImgOpenCV one(grey(1)), two(grey(2));
    EXPECT_EQ(rig.adaptor.calculate(&one, &two), nullptr);
    EXPECT_EQ(rig.adaptor.getStatusMessage(), "4A3CB: 10ScriptCore: failed on call 0");
    // The log keeps growing, so the next call has number 1 and failOn, still 0, does not match it
    // again.
    rig.core->reset();
    EXPECT_NE(rig.adaptor.calculate(&one, &two), nullptr);
    EXPECT_EQ(rig.adaptor.getStatus(), 0);
    EXPECT_EQ(rig.adaptor.getStatusMessage(), "4A3CB: ");
}

// Two grey inputs take the direct path, where call 0 is the only one. A colour input brings three
// calls, so call 2 is the last channel.
TEST(A3CB, RefusesNullInputsAndCoresWithoutResults)
{
    struct Case
    {
        ImgOpenCV* one;
        ImgOpenCV* two;
        int noResultOn;
        int resizeOn;
        const char* message;
    };
    // The cases hold plain pointers to these two images, which therefore have to outlive the loop.
    ImgOpenCV greyImage(grey(1)), colour(channelsImage(3));
    const std::vector<Case> cases = {
        {nullptr, &greyImage, -1, -1, "4A3CB: img1 is NULL"},
        {&greyImage, nullptr, -1, -1, "4A3CB: img2 is NULL"},
        {&greyImage, &greyImage, 0, -1, "4A3CB: A3C::calculate() : operation core returned no result without an error"},
        {&greyImage, &colour, 2, -1, "4A3CB: A3C::calculate() : operation core returned no result without an error"},
        {&colour, &colour, -1, 1,
         "4A3CB: A3C::calculate() : channel results differ in size or depth and cannot be merged"},
    };
    for (const Case& c : cases) {
        // A fresh rig for each case, so that a failure does not carry over into the next one.
        PairRig rig;
        rig.core->noResultOn = c.noResultOn;
        rig.core->resizeOn = c.resizeOn;
        EXPECT_EQ(rig.adaptor.calculate(c.one, c.two), nullptr) << c.message;
        EXPECT_EQ(rig.adaptor.getStatusMessage(), c.message);
    }
}

TEST(A3CT, MergesThePerChannelResultsOfThreeInputs)
{
    TernaryRig rig;
    ImgOpenCV one(channelsImage(3, 1)), two(grey(2)), three(channelsImage(3, 3));
    ImgOpenCV* result = rig.adaptor.calculate(&one, &two, &three);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(rig.calls.size(), 3u);
    // Channel by channel: 1 + 2 + 3, 11 + 2 + 13 and 21 + 2 + 23.
    EXPECT_EQ(channelValues(result), (std::vector<int>{6, 26, 46}));

    // Without a three-channel input the core gets the callers' images directly. The same result
    // object shrinks from three channels to one, holding 1 + 2 + 3.
    ImgOpenCV a(grey(1)), b(grey(2)), c(grey(3));
    EXPECT_EQ(rig.adaptor.calculate(&a, &b, &c), result);
    EXPECT_EQ(rig.calls.back().addresses, (std::vector<const ImgOpenCV*>{&a, &b, &c}));
    EXPECT_EQ(channelValues(result), (std::vector<int>{6}));
}

TEST(A3CT, ChecksItsInputsBeforeTheCoreAndStaysFailedUntilReset)
{
    ImgOpenCV good(grey(1));
    {
        TernaryRig rig;
        // Images 2 and 3 are both null; the message names the first of them.
        EXPECT_EQ(rig.adaptor.calculate(&good, nullptr, nullptr), nullptr);
        EXPECT_EQ(rig.adaptor.getStatusMessage(), "4A3CT: img2 is NULL");
        // Good inputs are refused as well while the adaptor's own status is set, and the core is
        // not even asked.
        EXPECT_EQ(rig.adaptor.calculate(&good, &good, &good), nullptr);
        EXPECT_TRUE(rig.calls.empty());
        rig.adaptor.reset();
        EXPECT_NE(rig.adaptor.calculate(&good, &good, &good), nullptr);
    }
    A3CT noCore(nullptr);
    // An image without pixels and a missing core at once: the message about the image shows that
    // the inputs are checked first.
    ImgOpenCV empty;
    EXPECT_EQ(noCore.calculate(&good, &good, &empty), nullptr);
    EXPECT_EQ(noCore.getStatusMessage(), "4A3CT: img3 has zero cols");
    noCore.reset();
    EXPECT_EQ(noCore.calculate(&good, &good, &good), nullptr);
    EXPECT_EQ(noCore.getStatusMessage(),
              "4A3CT: A3C::calculate() : ternary operation core not set for binary operation");
    noCore.reset();
    EXPECT_EQ(noCore.calculate(nullptr, &good, &good), nullptr);
    EXPECT_EQ(noCore.getStatusMessage(), "4A3CT: img1 is NULL");
}

TEST(ChannelAdaptors, OwnTheirCoresAndAreCountedUnderTheirNames)
{
    // Taken before the adaptors and cores are made, so that they show up as changes.
    CounterSnapshot snapshot;
    std::vector<Call> calls;
    iUnaryOperation* a3c = new A3C(static_cast<iUnaryOperation*>(new ScriptCore(&calls)));
    iUnaryOperation* a3cu = new A3CU(new ScriptCore(&calls));
    iBinaryOperation* a3cb = new A3CB(new ScriptCore(&calls));
    iTernaryOperation* a3ct = new A3CT(new ScriptCore(&calls));
    for (const char* name : {"A3C", "A3CU", "A3CB", "A3CT"}) {
        EXPECT_EQ(snapshot.changes().value(name), 1) << name;
    }
    // One core for each of the four adaptors.
    EXPECT_EQ(snapshot.changes().value(ScriptCore::getClassName()), 4);
    ImgOpenCV colour(channelsImage(3));
    a3cb->calculate(&colour, &colour);
    a3ct->calculate(&colour, &colour, &colour);
    delete a3c;
    delete a3cu;
    delete a3cb;
    delete a3ct;
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}

namespace
{
// One-channel units as a host would write them: they refuse anything else.
class EqualizeCore : public Unit, public iUnaryOperation
{
public:
    EqualizeCore() : Unit("12EqualizeCore") {}
    Unit* getUnit() override { return this; }
    void calculate(ImgOpenCV* image) override
    {
        // A failed check goes to this unit's status, and the image is left as it was.
        if (ImageValidator(image, this, "image").notNull().hasType(CV_8UC1).isValid()) {
            cv::equalizeHist(*image->getData(), *image->getData());
        }
    }
};

class AbsDiffCore : public Unit, public iBinaryOperation
{
public:
    AbsDiffCore() : Unit("11AbsDiffCore") {}
    Unit* getUnit() override { return this; }
    ImgOpenCV* calculate(ImgOpenCV* a, ImgOpenCV* b) override
    {
        ImageValidator(b, this, "input2").notNull().hasType(CV_8UC1);
        if (!ImageValidator(a, this, "input1").notNull().hasType(CV_8UC1).sameRowsCols(b, "input2").isValid()) {
            return nullptr;
        }
        // Written into the unit's own image, so the next calculation overwrites what the returned
        // pointer shows.
        cv::absdiff(*a->getDataConst(), *b->getDataConst(), *result.getData());
        return &result;
    }

private:
    ImgOpenCV result;
};

cv::Mat photograph(const char* name, cv::Size size)
{
    cv::Mat colour;
    // An ASSERT cannot be used in a function that returns a value. A failed load is recorded here
    // and gives an empty matrix, which the callers check for.
    EXPECT_TRUE(SampleData::loadColour(name, colour));
    if (colour.empty()) {
        return colour;
    }
    return colour(cv::Rect(cv::Point(0, 0), size)).clone();
}

std::vector<cv::Mat> planesOf(const cv::Mat& m)
{
    std::vector<cv::Mat> planes;
    cv::split(m, planes);
    return planes;
}

cv::Mat merged(const std::vector<cv::Mat>& planes)
{
    cv::Mat m;
    cv::merge(planes, m);
    return m;
}

// One size for both photographs, because AbsDiffCore insists on inputs of equal rows and columns.
const cv::Size photoSize(480, 480);
}

TEST(ChannelAdaptorsOnPhotographs, AnInPlaceAdaptorEqualsTheCoreRunOnEachPlane)
{
    const cv::Mat baboon = photograph("baboon.jpg", photoSize);
    ASSERT_FALSE(baboon.empty());
    std::vector<cv::Mat> expected;
    EqualizeCore core;
    for (const cv::Mat& plane : planesOf(baboon)) {
        ImgOpenCV image(plane);
        core.calculate(&image);
        expected.push_back(image.getDataConst()->clone());
    }
    std::vector<std::unique_ptr<iUnaryOperation>> adaptors;
    adaptors.emplace_back(new A3CU(new EqualizeCore));
    // A3C has to be told which core it gets; A3CU takes just one kind and needs no cast.
    adaptors.emplace_back(new A3C(static_cast<iUnaryOperation*>(new EqualizeCore)));
    for (const auto& adaptor : adaptors) {
        // A new image for each adaptor, since the calculation replaces its content.
        ImgOpenCV image(baboon);
        adaptor->calculate(&image);
        EXPECT_EQ(adaptor->getUnit()->getStatus(), 0) << adaptor->getUnit()->getStatusMessage().toStdString();
        EXPECT_TRUE(PixelCompare::samePixels(*image.getDataConst(), merged(expected)));
    }
    // Through the adaptor the core's refusal of colour never shows.
    ImgOpenCV colour(baboon);
    // The same core, given all three channels at once, fails its check for CV_8UC1.
    core.calculate(&colour);
    EXPECT_EQ(core.getStatus(), 1);
}

TEST(ChannelAdaptorsOnPhotographs, BinaryAdaptorsEqualTheCoreRunOnEachPairOfPlanes)
{
    const cv::Mat baboon = photograph("baboon.jpg", photoSize);
    const cv::Mat fruits = photograph("fruits.jpg", photoSize);
    ASSERT_FALSE(baboon.empty());
    ASSERT_FALSE(fruits.empty());
    std::vector<cv::Mat> expected;
    const std::vector<cv::Mat> planes1 = planesOf(baboon);
    const std::vector<cv::Mat> planes2 = planesOf(fruits);
    AbsDiffCore core;
    for (int i = 0; i < 3; ++i) {
        ImgOpenCV a(planes1[i]), b(planes2[i]);
        // Cloned because the core returns the same image for each pair of planes.
        expected.push_back(core.calculate(&a, &b)->getDataConst()->clone());
    }
    std::vector<std::unique_ptr<iBinaryOperation>> adaptors;
    adaptors.emplace_back(new A3CB(new AbsDiffCore));
    adaptors.emplace_back(new A3C(static_cast<iBinaryOperation*>(new AbsDiffCore)));
    for (const auto& adaptor : adaptors) {
        ImgOpenCV a(baboon), b(fruits);
        ImgOpenCV* result = adaptor->calculate(&a, &b);
        ASSERT_NE(result, nullptr) << adaptor->getUnit()->getStatusMessage().toStdString();
        EXPECT_TRUE(PixelCompare::samePixels(*result->getDataConst(), merged(expected)));
    }
}

TEST(ChannelAdaptorsOnPhotographs, TheInverseTransformPerChannelGivesAColourPhotographBack)
{
    const cv::Mat building = photograph("building.jpg", cv::Size(868, 600));
    ASSERT_FALSE(building.empty());
    std::vector<cv::Mat> magnitudes, phases, expected;
    FFT fft;
    InvFFT inverse;
    for (const cv::Mat& plane : planesOf(building)) {
        ImgOpenCV image(plane);
        ImgOpenCV* magnitude = nullptr;
        ImgOpenCV* phase = nullptr;
        // Gives its two results through the pointers. They are cloned below because the same FFT
        // goes on to the next plane.
        fft.compute(&image, &magnitude, &phase);
        ASSERT_NE(magnitude, nullptr);
        magnitudes.push_back(magnitude->getDataConst()->clone());
        phases.push_back(phase->getDataConst()->clone());
        expected.push_back(inverse.calculate(&image, magnitude, phase)->getDataConst()->clone());
    }
    A3CT adaptor(new InvFFT);
    // The three magnitudes and the three phases become one colour image each, so the adaptor's
    // split gives back the planes that the loop used.
    ImgOpenCV reference(building), magnitude(merged(magnitudes)), phase(merged(phases));
    ImgOpenCV* result = adaptor.calculate(&reference, &magnitude, &phase);
    ASSERT_NE(result, nullptr) << adaptor.getStatusMessage().toStdString();
    EXPECT_TRUE(PixelCompare::samePixels(*result->getDataConst(), merged(expected)));

    // Each plane comes back within one level of itself stretched to 0 .. 255.
    const std::vector<cv::Mat> back = planesOf(*result->getDataConst());
    const std::vector<cv::Mat> original = planesOf(building);
    for (int i = 0; i < 3; ++i) {
        cv::Mat stretched, result64;
        // The inverse gives pixels stretched to the full range, so the original is stretched
        // likewise. In a plane running from 10 to 210, a pixel of 110 becomes 100 * 255 / 200 =
        // 127.5, and both 127 and 128 pass.
        cv::normalize(original[i], stretched, 0, 255, cv::NORM_MINMAX, CV_64F);
        back[i].convertTo(result64, CV_64F);
        // NORM_INF is the largest difference of any single pixel, so one bad pixel is enough to
        // fail. Both sides are CV_64F, which keeps the differences from being rounded or cut off
        // at 0.
        EXPECT_LE(cv::norm(result64, stretched, cv::NORM_INF), 1.0) << "plane " << i;
    }
}
