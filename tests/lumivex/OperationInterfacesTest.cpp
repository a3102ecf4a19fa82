/*
 * Checks that one object seen through two operation interfaces is still one Unit, and that
 * deleting it through an interface frees what it owns. The test unit returns its own image from
 * calculate, so a caller reads the result but must not delete it.
 */
#include "lumivex/Base/Unit.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Interfaces/iBinaryOperation.h"
#include "lumivex/Interfaces/iTernaryOperation.h"
#include "samples/CounterSnapshot.h"

#include <gtest/gtest.h>

namespace
{
// A unit behind two interfaces that owns its result image.
class TwoFacedUnit : public Unit, public iBinaryOperation, public iTernaryOperation
{
    INSTANCE_COUNTED

public:
    TwoFacedUnit() : Unit(UNIT_CONSTRUCT_STRING), result(new ImgOpenCV) {}
    ~TwoFacedUnit() override { delete result; }

    Unit* getUnit() override { return this; }
    ImgOpenCV* calculate(ImgOpenCV* a, ImgOpenCV*) override
    {
        result->setImg(*a->getData());
        return result;
    }
    // Forwards the first two operands to the two-operand overload, so both interfaces write into
    // the same result image and a later call overwrites an earlier result.
    ImgOpenCV* calculate(ImgOpenCV* a, ImgOpenCV* b, ImgOpenCV*) override { return calculate(a, b); }

private:
    ImgOpenCV* result;
};
}

TEST(OperationInterfaces, BothInterfacesReachTheSameUnit)
{
    TwoFacedUnit unit;
    iBinaryOperation* binary = &unit;
    iTernaryOperation* ternary = &unit;
    EXPECT_EQ(binary->getUnit(), ternary->getUnit());
    EXPECT_EQ(binary->getUnit(), static_cast<Unit*>(&unit));
}

TEST(OperationInterfaces, DeletingThroughAnInterfaceReleasesTheResults)
{
    CounterSnapshot snapshot;
    iTernaryOperation* operation = new TwoFacedUnit;
    ImgOpenCV input(cv::Mat(2, 2, CV_8UC1, cv::Scalar(3)));
    // Borrowed from the operation, so its pixel has to be read before the delete below.
    ImgOpenCV* result = operation->calculate(&input, &input, &input);
    EXPECT_EQ(result->getDataConst()->at<uchar>(0, 0), 3);
    EXPECT_EQ(snapshot.changes().value("ImgOpenCV"), 1);
    delete operation;
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}
