/*
 * Checks that objects made with new are counted per class, under a name cut from the compiler's
 * own text for getClassName(). A table pins the cutting, then small probe classes marked
 * INSTANCE_COUNTED show when the count rises and falls, including on a throwing constructor and on
 * deletion through a base pointer. Counts are shared by the whole process, so the tests compare
 * with a snapshot or an earlier reading and not with fixed totals.
 */
#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/Unit.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "samples/CounterSnapshot.h"

#include <gtest/gtest.h>

#include <opencv2/core/types.hpp>

#include <new>
#include <stdexcept>

namespace
{
// A compiler text and the name expected from it, which is empty when no name can be cut out.
struct SignatureCase
{
    const char* signature;
    const char* counted;

    friend void PrintTo(const SignatureCase& c, std::ostream* os) { *os << c.signature; }
};

class SignatureCut : public testing::TestWithParam<SignatureCase>
{
};

// The rows fit one rule: keep what stands between "static QString " and the last "::". A template
// argument such as cv::Point_<int> contains a later "::", so the cut falls inside the argument
// list and the name ends in "cv".
TEST_P(SignatureCut, GivesTheCountedName)
{
    EXPECT_EQ(InstanceCounting::classNameFromSignature(GetParam().signature), GetParam().counted);
}

// The compiler's texts of getClassName() for the classes and template
// instances of the libraries, and the names they are counted under.
INSTANTIATE_TEST_SUITE_P(
    Libraries, SignatureCut,
    testing::Values(
        SignatureCase{"static QString ImgOpenCV::getClassName()", "ImgOpenCV"},
        SignatureCase{"static QString Morvane::CV::FloodFill::getClassName()", "Morvane::CV::FloodFill"},
        SignatureCase{"static QString Vector<DataType>::getClassName() [with DataType = cv::Point_<int>]",
                      "Vector<DataType>::getClassName() [with DataType = cv"},
        SignatureCase{"static QString Vector<DataType>::getClassName() [with DataType = Vector<cv::Point_<int> >]",
                      "Vector<DataType>::getClassName() [with DataType = Vector<cv"},
        SignatureCase{"static QString UnaryOperationWrapperG<TI, TO>::getClassName() [with TI = ImgOpenCV; TO = "
                      "ImgOpenCV]",
                      "UnaryOperationWrapperG<TI, TO>"},
        SignatureCase{"static QString UnaryOperationWrapperG<TI, TO>::getClassName() [with TI = ImgOpenCV; TO = "
                      "cv::Rect_<int>]",
                      "UnaryOperationWrapperG<TI, TO>::getClassName() [with TI = ImgOpenCV; TO = cv"},
        SignatureCase{"static QString UnaryOperationWrapperG<TI, TO>::getClassName() [with TI = cv::Rect_<int>; TO "
                      "= cv::Point_<int>]",
                      "UnaryOperationWrapperG<TI, TO>::getClassName() [with TI = cv::Rect_<int>; TO = cv"},
        SignatureCase{"no marker here", ""},
        SignatureCase{"static QString getClassName()", ""}));

// Reads its own counter from inside the constructor and the destructor, which shows where counting
// happens relative to both.
class Traced
{
    INSTANCE_COUNTED

public:
    // getClassName() is static, so this reads the count of Traced even while a TracedChild is
    // being built.
    Traced() : countAtConstruction(InstanceCounter::count(getClassName())) {}
    virtual ~Traced() { countAtDestruction = InstanceCounter::count(getClassName()); }

    int countAtConstruction;
    // Static because it is read after the object has been deleted.
    static int countAtDestruction;
};
int Traced::countAtDestruction = 0;

// Repeats the macro to be counted under its own name; the inherited getClassName() would answer
// with the base's.
class TracedChild : public Traced
{
    INSTANCE_COUNTED
};

class ThrowsOnConstruction
{
    INSTANCE_COUNTED

public:
    ThrowsOnConstruction() { throw std::runtime_error("refused"); }
};
}

// Kept outside the unnamed namespace, so its name has no "{anonymous}::" in front, unlike that of
// Traced.
template <class DataType>
class CountedProbe
{
    INSTANCE_COUNTED
};

TEST(InstanceCounting, TemplateInstancesAreCountedUnderTheCutCompilerText)
{
    // cv::Point is an alias of cv::Point_<int>, whose "::" is the last one in the text. With int
    // the last one stands before getClassName().
    EXPECT_EQ(CountedProbe<cv::Point>::getClassName(), "CountedProbe<DataType>::getClassName() [with DataType = cv");
    EXPECT_EQ(CountedProbe<int>::getClassName(), "CountedProbe<DataType>");
}

TEST(InstanceCounting, CreateComesBeforeTheConstructorAndDestroyAfterTheDestructor)
{
    const int before = InstanceCounter::count("{anonymous}::Traced");
    const QString name = Traced::getClassName();
    EXPECT_EQ(name, "{anonymous}::Traced");

    Traced* traced = new Traced;
    // The constructor already saw the raised count, and below the destructor still sees it; the
    // count drops once the destructor is done.
    EXPECT_EQ(traced->countAtConstruction, before + 1);
    delete traced;
    EXPECT_EQ(Traced::countAtDestruction, before + 1);
    EXPECT_EQ(InstanceCounter::count(name), before);
}

TEST(InstanceCounting, DeletingThroughTheBaseReportsTheDynamicClass)
{
    CounterSnapshot snapshot;
    Traced* child = new TracedChild;
    EXPECT_EQ(snapshot.changes().value(TracedChild::getClassName()), 1);
    EXPECT_FALSE(snapshot.changes().contains(Traced::getClassName()));
    // With a virtual destructor, delete uses the deallocation function of the dynamic class, so
    // the count comes off TracedChild.
    delete child;
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}

TEST(InstanceCounting, AThrowingConstructorStillReleasesItsCount)
{
    CounterSnapshot snapshot;
    // When a constructor throws, the new expression calls the matching operator delete, and that
    // takes back the count.
    EXPECT_THROW(new ThrowsOnConstruction, std::runtime_error);
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}

TEST(InstanceCounting, OnlyObjectsMadeWithNewAreCounted)
{
    CounterSnapshot snapshot;
    {
        // Objects on the stack do not pass through operator new. Their destructors run at the
        // closing brace, so a destructor that lowered the count would upset the later checks.
        ImgOpenCV onStack;
        Unit unit;
        EXPECT_TRUE(snapshot.unchanged());
    }
    ImgOpenCV* image = new ImgOpenCV;
    Unit* unit = new Unit;
    EXPECT_EQ(snapshot.changes().value("ImgOpenCV"), 1);
    EXPECT_EQ(snapshot.changes().value("Unit"), 1);
    delete image;
    delete unit;
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}

TEST(InstanceCounting, PlacementNewConstructsWithoutCounting)
{
    CounterSnapshot snapshot;
    // A plain byte array may be less strictly aligned than Traced requires.
    alignas(Traced) unsigned char storage[sizeof(Traced)];
    Traced* placed = new (storage) Traced;
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
    // The storage is on the stack, so the destructor is called by hand; delete would try to free
    // it.
    placed->~Traced();
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}
