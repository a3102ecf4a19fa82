/*
 * Checks the bitwise AND, OR and XOR of two or more images, and the inversion of one image in
 * place. Random matrices are compared with plain byte loops, small matrices with values worked by
 * hand, and refused inputs with the exact status message. The combining unit holds its result
 * image itself and writes each later result into the same object, so a returned pointer is good
 * for as long as the unit lives. An error also stays in the unit and blocks further calculations
 * until reset() is called.
 */
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Operations/BitwiseNot.h"
#include "lumivex/Operations/BitwiseOperation.h"
#include "samples/CounterSnapshot.h"
#include "support/NamedByTitle.h"
#include "support/RandomImage.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <functional>
#include <vector>

namespace
{
// The floating-point depths are included because the units work on raw bits, not on numeric
// values.
const int allDepths[] = {CV_8U, CV_8S, CV_16U, CV_16S, CV_32S, CV_32F, CV_64F};

// The combination byte by byte, written out plainly.
uchar combine(BitwiseOperation::OperationType operation, uchar a, uchar b)
{
    switch (operation) {
    case BitwiseOperation::AND: return a & b;
    case BitwiseOperation::OR: return a | b;
    default: return a ^ b;
    }
}

// Compares raw bytes, so two floating-point NaNs with the same bits count as equal, which a
// numeric comparison would deny.
bool sameBytes(const cv::Mat& actual, const cv::Mat& expected)
{
    // Must come first: the loops below index both matrices with the dimensions of the actual one.
    if (actual.type() != expected.type() || actual.size() != expected.size()) {
        return false;
    }
    for (int r = 0; r < actual.rows; ++r) {
        // Covers the pixel bytes of one row; going through ptr(r) leaves out any padding between
        // rows.
        for (std::size_t i = 0; i < actual.cols * actual.elemSize(); ++i) {
            if (actual.ptr(r)[i] != expected.ptr(r)[i]) {
                return false;
            }
        }
    }
    return true;
}

class BitwiseReference : public testing::TestWithParam<BitwiseOperation::OperationType>
{
};

TEST_P(BitwiseReference, TwoAndThreeInputsMatchAByteWiseComputationOnEveryDepth)
{
    const BitwiseOperation::OperationType operation = GetParam();
    // A fixed seed for each operation makes a failing size and content come back on the next run.
    cv::RNG rng(0xb175 + operation);
    for (int depth : allDepths) {
        for (int count = 2; count <= 3; ++count) {
            // The upper bound of uniform is exclusive, so sizes run from 1 to 40 and channels from
            // 1 to 4.
            const int rows = rng.uniform(1, 41);
            const int cols = rng.uniform(1, 41);
            const int type = CV_MAKETYPE(depth, rng.uniform(1, 5));
            SCOPED_TRACE(testing::Message() << "depth " << depth << ", " << count << " inputs, " << rows << "x"
                                            << cols);
            std::vector<ImgOpenCV> images;
            for (int i = 0; i < count; ++i) {
                images.emplace_back(RandomImage::bytes(rng, rows, cols, type));
            }
            // Cloned because the loop below writes into it, and the unit still has to read the
            // first image unchanged.
            cv::Mat expected = images[0].getDataConst()->clone();
            // Folds from the left, so three inputs give (a op b) op c.
            for (int i = 1; i < count; ++i) {
                for (int r = 0; r < rows; ++r) {
                    for (std::size_t b = 0; b < cols * expected.elemSize(); ++b) {
                        expected.ptr(r)[b] = combine(operation, expected.ptr(r)[b], images[i].getDataConst()->ptr(r)[b]);
                    }
                }
            }
            BitwiseOperation unit(operation);
            // The addresses are taken once the vector is complete, since growing it could move the
            // images.
            ImgOpenCV* result = count == 2 ? unit.calculate(&images[0], &images[1])
                                           : unit.calculate(&images[0], &images[1], &images[2]);
            ASSERT_NE(result, nullptr) << unit.getStatusMessage().toStdString();
            EXPECT_TRUE(sameBytes(*result->getDataConst(), expected));
        }
    }
}

std::string operationName(const testing::TestParamInfo<BitwiseOperation::OperationType>& info)
{
    // Indexed by the value of the enumerator, so the order has to stay AND, OR, XOR for 0, 1, 2.
    static const char* const names[] = {"AND", "OR", "XOR"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Operations, BitwiseReference,
                         testing::Values(BitwiseOperation::AND, BitwiseOperation::OR, BitwiseOperation::XOR),
                         operationName);
}

TEST(BitwiseOperation, ThreeInputsOfTwelveTenAndSix)
{
    ImgOpenCV twelve(cv::Mat(2, 2, CV_8UC1, cv::Scalar(12)));
    ImgOpenCV ten(cv::Mat(2, 2, CV_8UC1, cv::Scalar(10)));
    ImgOpenCV six(cv::Mat(2, 2, CV_8UC1, cv::Scalar(6)));
    // In binary the inputs are 1100, 1010 and 0110. AND gives 8 and then 0, OR gives 14 and stays
    // 14, XOR gives 6 and then 0. Leaving out the third image would show as 8 for AND and 6 for
    // XOR.
    const std::pair<BitwiseOperation::OperationType, int> expected[] = {
        {BitwiseOperation::AND, 0}, {BitwiseOperation::OR, 14}, {BitwiseOperation::XOR, 0}};
    for (const auto& [operation, value] : expected) {
        BitwiseOperation unit(operation);
        ImgOpenCV* result = unit.calculate(&twelve, &ten, &six);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->getDataConst()->at<uchar>(1, 1), value) << operation;
    }
}

TEST(BitwiseOperation, AndWithAMaskKeepsOnlyThePixelsUnder255)
{
    ImgOpenCV image(cv::Mat_<uchar>({1, 4}, {7, 8, 9, 10}));
    // 255 has all bits set and lets a pixel through; 0 clears it.
    ImgOpenCV mask(cv::Mat_<uchar>({1, 4}, {0, 255, 0, 255}));
    BitwiseOperation unit(BitwiseOperation::AND);
    ImgOpenCV* result = unit.calculate(&image, &mask);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(cv::norm(*result->getDataConst(), cv::Mat_<uchar>({1, 4}, {0, 8, 0, 10}), cv::NORM_INF), 0.0);
    EXPECT_EQ(image.getDataConst()->at<uchar>(0, 0), 7);
}

TEST(BitwiseOperation, ReusesItsResultAndKeepsItOnFailure)
{
    ImgOpenCV a(cv::Mat(2, 2, CV_8UC1, cv::Scalar(12)));
    ImgOpenCV b(cv::Mat(2, 2, CV_8UC1, cv::Scalar(10)));
    ImgOpenCV c(cv::Mat(2, 2, CV_8UC1, cv::Scalar(3)));
    BitwiseOperation unit(BitwiseOperation::OR);
    ImgOpenCV* first = unit.calculate(&a, &b);
    ImgOpenCV* second = unit.calculate(&a, &c);
    EXPECT_EQ(first, second);
    // 12 | 3 is 15, while the first call gave 12 | 10 = 14: the earlier pointer now shows the
    // later result.
    EXPECT_EQ(first->getDataConst()->at<uchar>(0, 0), 15);

    ImgOpenCV* output = first;
    // A single image is refused. The caller's pointer becomes null, but the stored result keeps
    // its 15.
    unit.bitwiseOperation({&a}, BitwiseOperation::OR, &output);
    EXPECT_EQ(output, nullptr);
    EXPECT_EQ(first->getDataConst()->at<uchar>(0, 0), 15);
}

TEST(BitwiseOperation, BothInterfacesReachTheOneUnitAndDeletingReleasesTheResult)
{
    CounterSnapshot snapshot;
    BitwiseOperation* unit = new BitwiseOperation(BitwiseOperation::XOR);
    iBinaryOperation* binary = unit;
    iTernaryOperation* ternary = unit;
    EXPECT_EQ(binary->getUnit(), ternary->getUnit());
    EXPECT_EQ(binary->getUnit(), static_cast<Unit*>(unit));
    EXPECT_EQ(snapshot.changes().value("BitwiseOperation"), 1);
    // The result image exists from construction, before any calculation.
    EXPECT_EQ(snapshot.changes().value("ImgOpenCV"), 1);
    // Deleting through one of the interfaces has to run the full destructor, or the result image
    // would stay counted.
    delete ternary;
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}

namespace
{
// Each image differs from grey in one respect that the checks look at: depth, row count, channel
// count or having no pixels.
struct Inputs
{
    ImgOpenCV grey{cv::Mat(4, 3, CV_8UC1, cv::Scalar(1))};
    ImgOpenCV grey16{cv::Mat(4, 3, CV_16UC1, cv::Scalar(1))};
    ImgOpenCV shorter{cv::Mat(3, 3, CV_8UC1, cv::Scalar(1))};
    ImgOpenCV colour{cv::Mat(4, 3, CV_8UC3, cv::Scalar(1))};
    ImgOpenCV empty;
};

struct MessageCase
{
    const char* title;
    // Builds the list inside the running test, because the pointers must refer to that test's own
    // Inputs.
    std::function<std::vector<ImgOpenCV*>(Inputs&)> list;
    // A plain int, so that a value outside the enumeration, such as 3, can be passed.
    int operation;
    const char* message;

    friend void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.title; }
};

class BitwiseChecks : public testing::TestWithParam<MessageCase>
{
};

TEST_P(BitwiseChecks, RefuseWithTheExactMessageAndNoOutput)
{
    Inputs inputs;
    BitwiseOperation unit(BitwiseOperation::AND);
    // Starts non-null, so the null seen afterwards must have been written by the refusal.
    ImgOpenCV* output = &inputs.grey;
    unit.bitwiseOperation(GetParam().list(inputs), static_cast<BitwiseOperation::OperationType>(GetParam().operation),
                          &output);
    EXPECT_EQ(output, nullptr);
    EXPECT_EQ(unit.getStatus(), UnitStatusError);
    EXPECT_EQ(unit.getStatusMessage(), QString("16BitwiseOperation: ") + GetParam().message);
}

std::vector<ImgOpenCV*> thirteenWithTheLastNull(Inputs& in)
{
    // Twelve good images take indices 0 to 11, which puts the null at 12 and needs two digits in
    // the message.
    std::vector<ImgOpenCV*> list(12, &in.grey);
    list.push_back(nullptr);
    return list;
}

// Some cases break two rules to fix the order of the checks. A null image is reported before
// unknown operation 3, and the colour image, whose type differs too (16 against 0), is reported
// for its channels. The type message is reached with equal channels: 16-bit grey is type 2, 8-bit
// grey type 0. The texts are compared exactly, spacing included.
INSTANTIATE_TEST_SUITE_P(
    Messages, BitwiseChecks,
    testing::Values(
        MessageCase{"EmptyList", [](Inputs&) { return std::vector<ImgOpenCV*>{}; }, 0,
                    "BitwiseOperation need minimal 2 input Images"},
        MessageCase{"OneImage", [](Inputs& in) { return std::vector<ImgOpenCV*>{&in.grey}; }, 1,
                    "BitwiseOperation need minimal 2 input Images"},
        MessageCase{"FirstEmpty", [](Inputs& in) { return std::vector<ImgOpenCV*>{&in.empty, &in.grey}; }, 0,
                    "inputImage[0] has zero cols"},
        MessageCase{"SecondNullComesBeforeTheUnknownOperation",
                    [](Inputs& in) { return std::vector<ImgOpenCV*>{&in.grey, nullptr}; }, 3,
                    "inputImage[1] is NULL"},
        MessageCase{"UnknownOperation", [](Inputs& in) { return std::vector<ImgOpenCV*>{&in.grey, &in.grey}; }, 3,
                    "Error from BitwiseOperation::bitwiseOperation(std::vector<ImgOpenCV*> input, int operation, "
                    "ImgOpenCV **output): unknown type of operation : 3"},
        MessageCase{"Rows", [](Inputs& in) { return std::vector<ImgOpenCV*>{&in.grey, &in.shorter}; }, 0,
                    "inputImage[1] rows count does not match(inputImage[1] has 3 rows and inputImage[0] has 4 rows)"},
        MessageCase{"Channels", [](Inputs& in) { return std::vector<ImgOpenCV*>{&in.grey, &in.grey, &in.colour}; },
                    2,
                    "Number of channels of inputImage[2] does not match(inputImage[2] has 3channels and "
                    "inputImage[0] has 1channels)"},
        MessageCase{"TypesAreRefusedNotThrown",
                    [](Inputs& in) { return std::vector<ImgOpenCV*>{&in.grey, &in.grey, &in.grey16}; }, 1,
                    "inputImage[2] type count does not match(inputImage[2] has type 2and inputImage[0] has type 0)"},
        MessageCase{"TwoDigitIndex", thirteenWithTheLastNull, 0, "inputImage[12] is NULL"}),
    NamedByTitle());
}

TEST(BitwiseOperation, TheCountTestOverwritesAnEarlierMessageWhileOtherChecksKeepIt)
{
    ImgOpenCV grey(cv::Mat(2, 2, CV_8UC1, cv::Scalar(1)));
    BitwiseOperation unit(BitwiseOperation::AND);
    EXPECT_EQ(unit.calculate(&grey, nullptr), nullptr);
    // Both images are good, yet the error left by the previous call makes this one fail and keeps
    // its message.
    EXPECT_EQ(unit.calculate(&grey, &grey), nullptr);
    EXPECT_EQ(unit.getStatusMessage(), "16BitwiseOperation: inputImage[1] is NULL");

    ImgOpenCV* output = &grey;
    // The count is tested even while an error stands, so its message replaces the one about the
    // null image.
    unit.bitwiseOperation({}, BitwiseOperation::AND, &output);
    EXPECT_EQ(unit.getStatusMessage(), "16BitwiseOperation: BitwiseOperation need minimal 2 input Images");
    unit.reset();
    EXPECT_NE(unit.calculate(&grey, &grey), nullptr);
}

TEST(BitwiseNot, InvertsTheImageItIsGivenIntoAMatrixOfItsOwn)
{
    ImgOpenCV image(cv::Mat_<uchar>({1, 3}, {0, 15, 255}));
    // Copying a cv::Mat header shares the pixels, so this sees any write into the old buffer.
    const cv::Mat sharedBefore = *image.getDataConst();
    BitwiseNot unit;
    unit.calculate(&image);
    EXPECT_EQ(unit.getStatus(), UnitStatusOk);
    // Each value v becomes 255 - v. The image now holds a new matrix, while the shared old one
    // still reads 15.
    EXPECT_EQ(cv::norm(*image.getDataConst(), cv::Mat_<uchar>({1, 3}, {255, 240, 0}), cv::NORM_INF), 0.0);
    EXPECT_EQ(sharedBefore.at<uchar>(0, 1), 15);
}

TEST(BitwiseNot, InvertsEveryByteOnEveryDepth)
{
    cv::RNG rng(0x0707);
    for (int depth : allDepths) {
        ImgOpenCV image(RandomImage::bytes(rng, rng.uniform(1, 30), rng.uniform(1, 30), CV_MAKETYPE(depth, 3)));
        // Taken before the calculation, which replaces the content of the image.
        cv::Mat expected = image.getDataConst()->clone();
        for (int r = 0; r < expected.rows; ++r) {
            for (std::size_t b = 0; b < expected.cols * expected.elemSize(); ++b) {
                // The operand is promoted to int, so ~15 is -16; the cast keeps the low byte, 240.
                expected.ptr(r)[b] = static_cast<uchar>(~expected.ptr(r)[b]);
            }
        }
        BitwiseNot unit;
        unit.calculate(&image);
        EXPECT_TRUE(sameBytes(*image.getDataConst(), expected)) << "depth " << depth;
    }
}

TEST(BitwiseNot, RefusesAMissingOrEmptyImage)
{
    BitwiseNot unit;
    unit.calculate(nullptr);
    EXPECT_EQ(unit.getStatusMessage(), "10BitwiseNot: input image is NULL");
    unit.reset();
    ImgOpenCV empty;
    unit.calculate(&empty);
    EXPECT_EQ(unit.getStatusMessage(), "10BitwiseNot: input image has zero cols");
    EXPECT_TRUE(empty.getDataConst()->empty());
}
