/*
 * Tests the two-input image operations from four sides, each driven by a table of cases. Random
 * images are compared with a plain per-element formula, small fixed images with known results,
 * unsuitable inputs with the exact refusal message, and repeated calls with the rules on result
 * reuse, sticky errors and instance counts. The tables hold lambdas that pick an operation and
 * call it, so one test body serves every row. An operation owns the image it returns, so a test
 * keeps the operation alive while it reads the result, and a failed operation refuses further work
 * until it is reset.
 */
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Operations/AbsSubtract.h"
#include "lumivex/Operations/Add.h"
#include "lumivex/Operations/ArraysMax.h"
#include "lumivex/Operations/Divide.h"
#include "lumivex/Operations/Multiply.h"
#include "lumivex/Operations/Subtract.h"
#include "samples/CounterSnapshot.h"
#include "support/ElementAccess.h"
#include "support/NamedByTitle.h"
#include "support/RandomImage.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace
{
const int allDepths[] = {CV_8U, CV_8S, CV_16U, CV_16S, CV_32S, CV_32F, CV_64F};

// One of each unit, as the reference cases call them.
struct Units
{
    Subtract subtract;
    AbsSubtract absSubtract;
    ArraysMax arraysMax;
    // The weights 0.3 and 0.9 are repeated in the AddWeighted reference formula; change both
    // together.
    Add add{0.3, 0.9};
    Divide divide;
    // The first argument scales the product and the second sets the result depth, where -1 keeps
    // the depth of the inputs.
    Multiply halfProduct{0.5, -1};
    Multiply doubleProduct{2.0, -1};
    Multiply floatProduct{1.0, CV_32F};
};

using Call = std::function<ImgOpenCV*(Units&, ImgOpenCV*, ImgOpenCV*)>;

// Everything that differs between operations in the random comparison: how to call one, what it
// should give, and how far the result may be off.
struct ReferenceCase
{
    const char* title;
    Call call;
    // The exact result of one element pair, before saturation.
    std::function<double(double, double)> reference;
    // The result depth for inputs of a depth.
    std::function<int(int)> resultDepth;
    // Difference allowed on integer results: OpenCV computes weighted sums
    // and scaled products in float.
    double integerTolerance;
    // Products of 32-bit integers must not overflow.
    bool smallValues;
    // Share of zeros in the second input.
    double zerosInSecond;

    friend void PrintTo(const ReferenceCase& c, std::ostream* os) { *os << c.title; }
};

int sameDepth(int depth)
{
    return depth;
}

// Ignores the input depth: even CV_64F inputs are expected to give a CV_32F result.
int floatDepth(int)
{
    return CV_32F;
}

class ArithmeticReference : public testing::TestWithParam<ReferenceCase>
{
};

TEST_P(ArithmeticReference, MatchesANaivePerElementComputationOnEveryDepth)
{
    const ReferenceCase& c = GetParam();
    // The fixed seed makes each run draw the same sizes and values, so a failure can be repeated.
    cv::RNG rng(0x5eed);
    for (int depth : allDepths) {
        // Seven depths with five trials each make 35 image pairs per case.
        for (int trial = 0; trial < 5; ++trial) {
            // The upper bound of uniform is exclusive: sizes run from 1 to 40 and channels from 1
            // to 4, so single rows, single columns and single elements can occur.
            const int rows = rng.uniform(1, 41);
            const int cols = rng.uniform(1, 41);
            const int channels = rng.uniform(1, 5);
            const int type = CV_MAKETYPE(depth, channels);
            SCOPED_TRACE(testing::Message() << ElementAccess::depthName(depth) << " " << rows << "x" << cols << "x"
                                            << channels);
            ImgOpenCV input1(RandomImage::overDepthRange(rng, rows, cols, type, c.smallValues, 0.0));
            ImgOpenCV input2(RandomImage::overDepthRange(rng, rows, cols, type, c.smallValues, c.zerosInSecond));
            // New operations for each trial, so no result image or error status carries over from
            // the one before. They must outlive out, which refers to the image that the called
            // operation owns.
            Units units;
            ImgOpenCV* result = c.call(units, &input1, &input2);
            ASSERT_NE(result, nullptr);
            const cv::Mat& out = *result->getDataConst();
            const int outDepth = c.resultDepth(depth);
            // Type and size are settled before the element loop, because the loop reads out with
            // the indices of the inputs.
            ASSERT_EQ(out.type(), CV_MAKETYPE(outDepth, channels));
            ASSERT_EQ(out.size(), cv::Size(cols, rows));

            int wrong = 0;
            for (int r = 0; r < rows; ++r) {
                // Channels lie side by side within a row, so i counts single values rather than
                // pixels: 4 columns of 3 channels give i from 0 to 11.
                for (int i = 0; i < cols * channels; ++i) {
                    const double a = ElementAccess::read(*input1.getDataConst(), r, i);
                    const double b = ElementAccess::read(*input2.getDataConst(), r, i);
                    // The formula works in double without limits and is clamped afterwards: for
                    // CV_8U, 10 - 20 gives -10, which becomes 0.
                    const double expected = ElementAccess::saturate(outDepth, c.reference(a, b));
                    const double actual = ElementAccess::read(out, r, i);
                    // Integer results use the fixed tolerance of the case. Floating-point results
                    // get a relative one with a floor: an expected 2000 allows 0.02, an expected
                    // 0.5 allows 0.00001.
                    const double tolerance = ElementAccess::isInteger(outDepth)
                                                 ? c.integerTolerance
                                                 : 1e-5 * std::max(1.0, std::fabs(expected));
                    // The test for finite values is needed because a NaN difference compares false
                    // with the tolerance and would otherwise pass.
                    if (!std::isfinite(actual) || std::fabs(actual - expected) > tolerance) {
                        // Only the first three wrong elements of an image are printed, but the
                        // count goes on.
                        if (++wrong <= 3) {
                            ADD_FAILURE() << "element (" << r << ", " << i << "): " << a << ", " << b << " gave "
                                          << actual << " instead of " << expected;
                        }
                    }
                }
            }
            // Ends the case at the first image with a wrong element, so one broken depth does not
            // flood the output.
            ASSERT_EQ(wrong, 0);
        }
    }
}

// The reference for Divide. Both operands are rounded to float first, which matters for large
// 32-bit integers: 16777217 becomes 16777216.
double quotient(double a, double b)
{
    // Float operands; 0 where the divisor is 0.
    const float divisor = static_cast<float>(b);
    // Negative zero also equals 0.0f, so it takes the zero branch instead of giving an infinity.
    return divisor == 0.0f ? 0.0 : static_cast<double>(static_cast<float>(a)) / divisor;
}

// The last three values of a row are the integer tolerance, the small-values switch and the share
// of zeros in the second input. Only the weighted sum and the scaled product may be off by 1 on
// integers. Both products ask for small values. Divide asks for a quarter of zeros so that its
// zero-divisor rule is exercised; its integer tolerance has no effect, since its results are
// float.
INSTANTIATE_TEST_SUITE_P(
    Units, ArithmeticReference,
    testing::Values(
        ReferenceCase{"Subtract", [](Units& u, ImgOpenCV* a, ImgOpenCV* b) { return u.subtract.calculate(a, b); },
                      [](double a, double b) { return a - b; }, sameDepth, 0.0, false, 0.1},
        ReferenceCase{"AbsSubtract",
                      [](Units& u, ImgOpenCV* a, ImgOpenCV* b) { return u.absSubtract.calculate(a, b); },
                      [](double a, double b) { return std::fabs(a - b); }, sameDepth, 0.0, false, 0.1},
        ReferenceCase{"ArraysMax", [](Units& u, ImgOpenCV* a, ImgOpenCV* b) { return u.arraysMax.calculate(a, b); },
                      [](double a, double b) { return std::max(a, b); }, sameDepth, 0.0, false, 0.1},
        ReferenceCase{"AddWeighted", [](Units& u, ImgOpenCV* a, ImgOpenCV* b) { return u.add.calculate(a, b); },
                      [](double a, double b) { return 0.3 * a + 0.9 * b; }, sameDepth, 1.0, false, 0.0},
        ReferenceCase{"AddImages", [](Units& u, ImgOpenCV* a, ImgOpenCV* b) { return u.add.addImages(a, b); },
                      [](double a, double b) { return a + b; }, sameDepth, 0.0, false, 0.0},
        ReferenceCase{"Divide", [](Units& u, ImgOpenCV* a, ImgOpenCV* b) { return u.divide.calculate(a, b); },
                      quotient, floatDepth, 0.0, false, 0.25},
        ReferenceCase{"MultiplyScaled",
                      [](Units& u, ImgOpenCV* a, ImgOpenCV* b) { return u.halfProduct.calculate(a, b); },
                      [](double a, double b) { return 0.5 * a * b; }, sameDepth, 1.0, true, 0.0},
        ReferenceCase{"MultiplyToFloat",
                      [](Units& u, ImgOpenCV* a, ImgOpenCV* b) { return u.floatProduct.multiplyImages(a, b); },
                      [](double a, double b) { return a * b; }, floatDepth, 0.0, true, 0.0}),
    NamedByTitle());

// One worked example; the type of expected also fixes the result type the operation must give.
struct KnownCase
{
    const char* title;
    Call call;
    cv::Mat input1;
    cv::Mat input2;
    cv::Mat expected;

    friend void PrintTo(const KnownCase& c, std::ostream* os) { *os << c.title; }
};

class ArithmeticKnownValues : public testing::TestWithParam<KnownCase>
{
};

TEST_P(ArithmeticKnownValues, GiveTheKnownResults)
{
    ImgOpenCV input1(GetParam().input1);
    ImgOpenCV input2(GetParam().input2);
    Units units;
    ImgOpenCV* result = GetParam().call(units, &input1, &input2);
    ASSERT_NE(result, nullptr);
    // This must come before the norm, because cv::norm throws when the two matrices differ in
    // type.
    ASSERT_EQ(result->getDataConst()->type(), GetParam().expected.type());
    // NORM_INF is the largest absolute difference, so 0.0 means that every element matches
    // exactly.
    EXPECT_EQ(cv::norm(*result->getDataConst(), GetParam().expected, cv::NORM_INF), 0.0)
        << *result->getDataConst();
}

// Makes a one-row, one-channel byte matrix: {10, 30} becomes 1 x 2. The flag true copies the
// values, which is needed because the vector is a temporary that is gone after this statement.
cv::Mat bytes(std::initializer_list<uchar> values)
{
    return cv::Mat(std::vector<uchar>(values), true).reshape(1, 1);
}

// Copies for the same reason as bytes, but yields CV_32FC1, so an expectation built here also
// demands a float result.
cv::Mat floats(std::initializer_list<float> values)
{
    return cv::Mat(std::vector<float>(values), true).reshape(1, 1);
}

// AddHalves shows that the weights passed to addWeightedImages count, not those of the
// constructor: 0.5 * 100 + 0.5 * 200 is 150, while 0.3 and 0.9 would give 210. AddSaturates clamps
// 400 to 255, and MultiplyTwice gives 2 * 3 * 4 = 24. The last row divides by 0 and by -0.0 and
// expects plain zeros.
INSTANTIATE_TEST_SUITE_P(
    Examples, ArithmeticKnownValues,
    testing::Values(
        KnownCase{"SubtractSaturatesAtZero",
                  [](Units& u, ImgOpenCV* a, ImgOpenCV* b) { return u.subtract.calculate(a, b); }, bytes({10, 30}),
                  bytes({20, 5}), bytes({0, 25})},
        KnownCase{"AbsSubtract", [](Units& u, ImgOpenCV* a, ImgOpenCV* b) { return u.absSubtract.calculate(a, b); },
                  bytes({10}), bytes({20}), bytes({10})},
        KnownCase{"ArraysMax", [](Units& u, ImgOpenCV* a, ImgOpenCV* b) { return u.arraysMax.calculate(a, b); },
                  bytes({5, 9}), bytes({7, 3}), bytes({7, 9})},
        KnownCase{"AddHalves",
                  [](Units& u, ImgOpenCV* a, ImgOpenCV* b) { return u.add.addWeightedImages(a, 0.5, b, 0.5); },
                  bytes({100}), bytes({200}), bytes({150})},
        KnownCase{"AddSaturates",
                  [](Units& u, ImgOpenCV* a, ImgOpenCV* b) { return u.add.addWeightedImages(a, 1.0, b, 1.0); },
                  bytes({200}), bytes({200}), bytes({255})},
        KnownCase{"MultiplyTwice",
                  [](Units& u, ImgOpenCV* a, ImgOpenCV* b) { return u.doubleProduct.calculate(a, b); }, bytes({3}),
                  bytes({4}), bytes({24})},
        KnownCase{"MultiplyToFloat",
                  [](Units& u, ImgOpenCV* a, ImgOpenCV* b) { return u.floatProduct.calculate(a, b); }, bytes({3}),
                  bytes({4}), floats({12})},
        KnownCase{"DivideBytesGivesFloatAndZeroForZero",
                  [](Units& u, ImgOpenCV* a, ImgOpenCV* b) { return u.divide.calculate(a, b); }, bytes({3, 3}),
                  bytes({2, 0}), floats({1.5f, 0})},
        KnownCase{"DivideFloatsByZeroGivesZeroNotInfinity",
                  [](Units& u, ImgOpenCV* a, ImgOpenCV* b) { return u.divide.calculate(a, b); },
                  floats({1, -1, 0}), floats({0, -0.0f, 0}), floats({0, 0, 0})}),
    NamedByTitle());

// Inputs for the checks: 3 rows, 4 columns unless said.
struct Inputs
{
    // The images differ from grey in one respect each, namely depth, channels or rows, so a case
    // can aim at one check. In the messages, type 0 is CV_8UC1 and type 2 is CV_16UC1.
    ImgOpenCV grey{cv::Mat(3, 4, CV_8UC1, cv::Scalar(1))};
    ImgOpenCV grey16{cv::Mat(3, 4, CV_16UC1, cv::Scalar(1))};
    ImgOpenCV colour{cv::Mat(3, 4, CV_8UC3, cv::Scalar(1))};
    ImgOpenCV taller{cv::Mat(5, 4, CV_8UC1, cv::Scalar(1))};
    ImgOpenCV empty;
};

struct Outcome
{
    bool returnedNull;
    QString message;
};

// The operation call is written as the second argument, so it has finished by the time the body
// reads the message. The unit comes by reference, which makes the order of the arguments
// irrelevant.
Outcome outcome(const Unit& unit, ImgOpenCV* result)
{
    return {result == nullptr, unit.getStatusMessage()};
}

// The lambda makes its own operation, so an error left by one case cannot make another one fail.
struct MessageCase
{
    const char* title;
    std::function<Outcome(Inputs&)> run;
    const char* message; // empty: the call succeeds

    friend void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.title; }
};

class ArithmeticChecks : public testing::TestWithParam<MessageCase>
{
};

TEST_P(ArithmeticChecks, RefuseWithTheExactMessage)
{
    Inputs inputs;
    const Outcome result = GetParam().run(inputs);
    const QString expected = GetParam().message;
    EXPECT_EQ(result.message, expected);
    // Null must come back exactly when a message is expected: a refusal that still returns an
    // image fails, and so does a success that returns null.
    EXPECT_EQ(result.returnedNull, !expected.isEmpty());
}

// The number before an operation's name is the length of that name, as in type names of the
// Itanium C++ ABI: 8 for Subtract, 11 for AbsSubtract. Texts are compared in full, so spacing and
// the order of the two inputs count as well.
INSTANTIATE_TEST_SUITE_P(
    Messages, ArithmeticChecks,
    testing::Values(
        MessageCase{"SubtractChecksTheSecondInputFirst",
                    [](Inputs&) {
                        Subtract u;
                        // With both inputs null, the message tells which one is looked at first.
                        return outcome(u, u.calculate(nullptr, nullptr));
                    },
                    "8Subtract: input2 is NULL"},
        MessageCase{"SubtractEmptyInput",
                    [](Inputs& in) {
                        Subtract u;
                        return outcome(u, u.calculate(&in.grey, &in.empty));
                    },
                    "8Subtract: input2 has zero cols"},
        MessageCase{"SubtractTypes",
                    [](Inputs& in) {
                        Subtract u;
                        return outcome(u, u.calculate(&in.grey, &in.grey16));
                    },
                    "8Subtract: input1 type count does not match(input1 has type 0and input2 has type 2)"},
        MessageCase{"SubtractRows",
                    [](Inputs& in) {
                        Subtract u;
                        // Subtract takes input2 as the yardstick and reports input1 as the one
                        // that deviates; Divide below does it the other way round.
                        return outcome(u, u.calculate(&in.taller, &in.grey));
                    },
                    "8Subtract: input1 rows count does not match(input1 has 5 rows and input2 has 3 rows)"},
        MessageCase{"AbsSubtractChannels",
                    [](Inputs& in) {
                        AbsSubtract u;
                        // These two images differ in type as well as in channels, so the channel
                        // message also shows that channels are compared before types.
                        return outcome(u, u.calculate(&in.colour, &in.grey));
                    },
                    "11AbsSubtract: Number of channels of input1 does not match(input1 has 3channels and input2 has "
                    "1channels)"},
        MessageCase{"AbsSubtractTypesAreRefusedNotThrown",
                    [](Inputs& in) {
                        AbsSubtract u;
                        // OpenCV's own absdiff throws on unequal types; the operation has to
                        // refuse before it gets that far, or the exception would fail the test.
                        return outcome(u, u.calculate(&in.grey, &in.grey16));
                    },
                    "11AbsSubtract: input1 type count does not match(input1 has type 0and input2 has type 2)"},
        MessageCase{"ArraysMaxTypesAreRefusedNotThrown",
                    [](Inputs& in) {
                        ArraysMax u;
                        return outcome(u, u.calculate(&in.grey16, &in.grey));
                    },
                    "9ArraysMax: input1 type count does not match(input1 has type 2and input2 has type 0)"},
        MessageCase{"DivideChecksTheFirstInputFirst",
                    [](Inputs&) {
                        Divide u;
                        return outcome(u, u.calculate(nullptr, nullptr));
                    },
                    "6Divide: input1 is NULL"},
        MessageCase{"DivideRows",
                    [](Inputs& in) {
                        Divide u;
                        return outcome(u, u.calculate(&in.grey, &in.taller));
                    },
                    "6Divide: input2 rows count does not match(input2 has 5 rows and input1 has 3 rows)"},
        MessageCase{"DivideTakesAnyPairOfDepths",
                    [](Inputs& in) {
                        Divide u;
                        // Differing depths are fine here because the quotient is float whatever
                        // the inputs are, so the case expects no message.
                        return outcome(u, u.calculate(&in.grey, &in.grey16));
                    },
                    ""},
        MessageCase{"AddChecksTheFirstInputFirst",
                    [](Inputs&) {
                        Add u(1, 1);
                        return outcome(u, u.calculate(nullptr, nullptr));
                    },
                    "3Add: input1 is NULL"},
        MessageCase{"AddChannels",
                    [](Inputs& in) {
                        Add u(1, 1);
                        return outcome(u, u.calculate(&in.grey, &in.colour));
                    },
                    "3Add: Number of channels of input2 does not match(input2 has 3channels and input1 has "
                    "1channels)"},
        MessageCase{"AddTypesAreRefusedNotThrown",
                    [](Inputs& in) {
                        Add u(1, 1);
                        return outcome(u, u.calculate(&in.grey, &in.grey16));
                    },
                    "3Add: input2 type count does not match(input2 has type 2and input1 has type 0)"},
        MessageCase{"AddImagesNamesTheFirstInputComparingImg",
                    [](Inputs& in) {
                        Add u(1, 1);
                        // Same images as in the case before last, but addImages calls its first
                        // input comparingImg in the text, where calculate says input1.
                        return outcome(u, u.addImages(&in.grey, &in.colour));
                    },
                    "3Add: Number of channels of input2 does not match(input2 has 3channels and comparingImg has "
                    "1channels)"},
        MessageCase{"AddImagesTypesAreRefusedNotThrown",
                    [](Inputs& in) {
                        Add u(1, 1);
                        return outcome(u, u.addImages(&in.grey, &in.grey16));
                    },
                    "3Add: input2 type count does not match(input2 has type 2and comparingImg has type 0)"},
        MessageCase{"MultiplyChecksTheSecondInputFirst",
                    [](Inputs&) {
                        Multiply u(1, -1);
                        return outcome(u, u.calculate(nullptr, nullptr));
                    },
                    "8Multiply: input2 is NULL"},
        MessageCase{"MultiplyColumns",
                    [](Inputs& in) {
                        Multiply u(1, -1);
                        // Has the 3 rows of grey, so the column count is the only difference left
                        // to report.
                        ImgOpenCV wider(cv::Mat(3, 6, CV_8UC1, cv::Scalar(1)));
                        return outcome(u, u.calculate(&wider, &in.grey));
                    },
                    "8Multiply: input1 cols count does not match(input1 has 6 cols and input2 has 4 cols)"},
        MessageCase{"MultiplyChannelsAreRefusedNotThrown",
                    [](Inputs& in) {
                        Multiply u(1, CV_32F);
                        // A result depth of CV_32F permits mixed depths, but the channel counts
                        // must still agree.
                        return outcome(u, u.calculate(&in.grey, &in.colour));
                    },
                    "8Multiply: Number of channels of input1 does not match(input1 has 1channels and input2 has "
                    "3channels)"},
        MessageCase{"MultiplyTypesAreRefusedNotThrownWithoutAResultDepth",
                    [](Inputs& in) {
                        Multiply u(1, -1);
                        // With -1 the result takes its depth from the inputs, which is only
                        // defined when they share one, so unequal types are refused.
                        return outcome(u, u.calculate(&in.grey, &in.grey16));
                    },
                    "8Multiply: input1 type count does not match(input1 has type 0and input2 has type 2)"},
        MessageCase{"MultiplyTakesMixedDepthsWithAResultDepth",
                    [](Inputs& in) {
                        Multiply u(1, CV_32F);
                        // The same inputs as in the case before are accepted once the result depth
                        // is given explicitly.
                        return outcome(u, u.calculate(&in.grey, &in.grey16));
                    },
                    ""}),
    NamedByTitle());

// One operation for the lifecycle tests. The two expected results must differ, or the tests could
// not tell a fresh result from a stale one.
struct LifecycleCase
{
    const char* title;
    // Returns a new object that the caller has to delete.
    std::function<iBinaryOperation*()> make;
    const char* countedName;
    // Whether the result image is made with new (all but ArraysMax hold it as a member).
    bool resultOnTheHeap;
    // The results for 6 and 2, then for 8 and 2.
    double first;
    double second;

    friend void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.title; }
};

class ArithmeticLifecycle : public testing::TestWithParam<LifecycleCase>
{
};

// Reads the first element only, which stands for the whole image because the inputs here are
// filled with one value.
double valueOf(ImgOpenCV* image)
{
    return ElementAccess::read(*image->getDataConst(), 0, 0);
}

TEST_P(ArithmeticLifecycle, ResultIsReusedAndAFailureStaysUntilReset)
{
    std::unique_ptr<iBinaryOperation> operation(GetParam().make());
    // Status and reset are reached through this pointer, which is valid only as long as the
    // operation lives.
    Unit* unit = operation->getUnit();
    ImgOpenCV six(cv::Mat(2, 3, CV_8UC1, cv::Scalar(6)));
    ImgOpenCV eight(cv::Mat(2, 3, CV_8UC1, cv::Scalar(8)));
    ImgOpenCV two(cv::Mat(2, 3, CV_8UC1, cv::Scalar(2)));

    ImgOpenCV* first = operation->calculate(&six, &two);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(valueOf(first), GetParam().first);
    ImgOpenCV* second = operation->calculate(&eight, &two);
    // The same image object is returned again and overwritten, so a caller holding the earlier
    // pointer now sees the new values: for Subtract, 4 turns into 6.
    EXPECT_EQ(second, first);
    EXPECT_EQ(valueOf(first), GetParam().second);
    // The inputs must come through unchanged.
    EXPECT_EQ(valueOf(&eight), 8);
    EXPECT_EQ(valueOf(&two), 2);

    // A refused call returns null but leaves the image of the last success alone, so first still
    // reads 6 for Subtract.
    EXPECT_EQ(operation->calculate(&six, nullptr), nullptr);
    const QString failure = unit->getStatusMessage();
    EXPECT_EQ(unit->getStatus(), UnitStatusError);
    EXPECT_EQ(valueOf(first), GetParam().second);
    // The inputs are valid this time, yet the earlier error blocks the call. Had it calculated
    // anyway, first would read 4 for Subtract and the message might have changed.
    EXPECT_EQ(operation->calculate(&six, &two), nullptr);
    EXPECT_EQ(unit->getStatusMessage(), failure);
    EXPECT_EQ(valueOf(first), GetParam().second);

    unit->reset();
    // After the reset the operation works again and reuses the same image, which goes back to the
    // result for 6 and 2.
    EXPECT_EQ(operation->calculate(&six, &two), first);
    EXPECT_EQ(valueOf(first), GetParam().first);
}

TEST_P(ArithmeticLifecycle, IsCountedAndReleasesItsResultThroughTheInterface)
{
    CounterSnapshot snapshot;
    iBinaryOperation* operation = GetParam().make();
    // The snapshot is taken before the operation is made, so the changes show what construction
    // alone adds: one instance under the operation's own name.
    EXPECT_EQ(snapshot.changes().value(GetParam().countedName), 1);
    // No calculation has run yet, so an image counted here was made by the constructor. The table
    // expects one for each operation except ArraysMax, where the count stays 0.
    EXPECT_EQ(snapshot.changes().value("ImgOpenCV"), GetParam().resultOnTheHeap ? 1 : 0);
    // Deleting through the interface pointer has to run the destructor of the concrete class;
    // otherwise the operation or its image would stay in the counts.
    delete operation;
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}

// The last two numbers are the results for 6 and 2, then for 8 and 2. Add with halves gives 3 + 1
// = 4 and 4 + 1 = 5, Multiply gives 12 and 16, and ArraysMax gives 6 and 8.
INSTANTIATE_TEST_SUITE_P(
    Units, ArithmeticLifecycle,
    testing::Values(LifecycleCase{"Subtract", [] { return new Subtract; }, "Subtract", true, 4, 6},
                    LifecycleCase{"AbsSubtract", [] { return new AbsSubtract; }, "AbsSubtract", true, 4, 6},
                    LifecycleCase{"ArraysMax", [] { return new ArraysMax; }, "ArraysMax", false, 6, 8},
                    LifecycleCase{"Add", [] { return new Add(0.5, 0.5); }, "Add", true, 4, 5},
                    LifecycleCase{"Divide", [] { return new Divide; }, "Divide", true, 3, 4},
                    LifecycleCase{"Multiply", [] { return new Multiply(1.0, -1); }, "Multiply", true, 12, 16}),
    NamedByTitle());
}
