/*
 * Tests the generic steps, which fetch inputs from a Result by key, pass them to a wrapped
 * operation and store what it gives under output keys. Scripted operations let a test choose the
 * end status and result pointer and count the calls. Tables of steps run through shared test
 * bodies for normal runs, missing inputs, failing or null operations, and IDs with instance
 * counts. A run has a fixed order: fill the Result, hand it over with setData(), call exec(), then
 * read status, message and outputs back. Further tests use real operations and memory handlers to
 * check pixels and buffer reuse.
 */
#include "carvanta/CoreModels/SetupData.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Drawing/iDrawModel.h"
#include "lumivex/Interfaces/iBinaryOperation.h"
#include "lumivex/Interfaces/iBinaryProcedure.h"
#include "lumivex/Interfaces/iQuaternaryOperation.h"
#include "lumivex/Interfaces/iTernaryOperation.h"
#include "lumivex/Interfaces/iTernaryProcedure.h"
#include "lumivex/Interfaces/iUnaryOperation.h"
#include "lumivex/Interfaces/iUnaryProcedure.h"
#include "lumivex/Memory/ImageChangeHandler.h"
#include "lumivex/Memory/ImageCopyHandler.h"
#include "lumivex/Operations/BitwiseNot.h"
#include "lumivex/Operations/BitwiseOperation.h"
#include "lumivex/Operations/Subtract.h"
#include "stagewell/Base/Result.h"
#include "stagewell/Operations/BinaryOperationWrapper.h"
#include "stagewell/Operations/BinaryOperationWrapperG.h"
#include "stagewell/Operations/BinaryProcedureWrapper.h"
#include "stagewell/Operations/Operation1In3OutWrapper.h"
#include "stagewell/Operations/QuaternaryOperationWrapper.h"
#include "stagewell/Operations/TernaryOperationWrapper.h"
#include "stagewell/Operations/TernaryProcedureWrapper.h"
#include "stagewell/Operations/UnaryOperationWrapper.h"
#include "stagewell/Operations/UnaryOperationWrapperG.h"
#include "stagewell/Operations/UnaryProcedureWrapper.h"
#include "support/NamedByTitle.h"
#include "support/RecordingLogSink.h"
#include "support/StepContract.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <opencv2/core.hpp>

#include <functional>

namespace
{
// What every scripted operation shares: it counts its calls and ends each
// call with the status it was given.
class ScriptedUnit : public Unit
{
    INSTANCE_COUNTED

public:
    explicit ScriptedUnit(int endStatus) : Unit("8Scripted"), endStatus(endStatus) {}

    int calls = 0;

protected:
    void finishCall()
    {
        ++calls;
        // Every status but UnitStatusOk gets a message, UnitStatusEndOfInput included. A step that
        // took a message for a failure would therefore not pass the success test, which runs with
        // both of these statuses.
        if (endStatus != UnitStatusOk) {
            setStatusMessage(endStatus, "scripted end");
        }
    }

private:
    int endStatus;
};

// An operation of any number of inputs and one result, over any interface
// of that shape.
template <class Interface, class TO, class... TI>
class ScriptedOperation : public ScriptedUnit, public Interface
{
    INSTANCE_COUNTED

public:
    ScriptedOperation(int endStatus, TO* result) : ScriptedUnit(endStatus), result(result) {}
    Unit* getUnit() override { return this; }
    // The pack expands to one unnamed pointer for each input type, so this single definition
    // overrides calculate() for one input as well as for four. The arguments are ignored, which is
    // why a test may store one image under all input keys.
    TO* calculate(TI*...) override
    {
        finishCall();
        return result;
    }

private:
    TO* result;
};

// An operation without result: in-place operations and procedures.
template <class Interface, class... TI>
class ScriptedProcedure : public ScriptedUnit, public Interface
{
    INSTANCE_COUNTED

public:
    explicit ScriptedProcedure(int endStatus) : ScriptedUnit(endStatus) {}
    Unit* getUnit() override { return this; }
    void calculate(TI*...) override { finishCall(); }
};

// The result type moves to the front here, since the input types form a parameter pack and come
// last in ScriptedOperation.
template <class TI, class TO>
using ScriptedUnaryG = ScriptedOperation<iUnaryOperationG<TI, TO>, TO, TI>;
template <class Interface, class TI1, class TI2, class TO>
using ScriptedBinary = ScriptedOperation<Interface, TO, TI1, TI2>;
using ScriptedTernary = ScriptedOperation<iTernaryOperation, ImgOpenCV, ImgOpenCV, ImgOpenCV, ImgOpenCV>;
using ScriptedQuaternary =
    ScriptedOperation<iQuaternaryOperation, ImgOpenCV, ImgOpenCV, ImgOpenCV, ImgOpenCV, ImgOpenCV>;
using ScriptedInPlace = ScriptedProcedure<iUnaryOperation, ImgOpenCV>;
using ScriptedUnaryProcedure = ScriptedProcedure<iUnaryProcedure, ImgOpenCV>;
using ScriptedBinaryProcedure = ScriptedProcedure<iBinaryProcedure, ImgOpenCV, ImgOpenCV>;
using ScriptedTernaryProcedure = ScriptedProcedure<iTernaryProcedure, ImgOpenCV, ImgOpenCV, ImgOpenCV>;

// Fills the first and third out-parameter and leaves the second unset.
class ScriptedSplit : public ScriptedUnit, public iOperation1In3Out<ImgOpenCV, ImgOpenCV, ImgOpenCV, ImgOpenCV>
{
    INSTANCE_COUNTED

public:
    ScriptedSplit(int endStatus, ImgOpenCV* first, ImgOpenCV* third)
        : ScriptedUnit(endStatus), first(first), third(third)
    {
    }
    Unit* getUnit() override { return this; }
    // The pointers are written even when the end status is an error, so a failing run shows
    // whether the step drops outputs it was handed. The second one is never written: the row that
    // expects null under "b" holds only if the step passes in a pointer that starts as null.
    void calculate(ImgOpenCV*, ImgOpenCV** out1, ImgOpenCV**, ImgOpenCV** out3) override
    {
        finishCall();
        *out1 = first;
        *out3 = third;
    }

private:
    ImgOpenCV* first;
    ImgOpenCV* third;
};

using UnaryImageG = UnaryOperationWrapperG<ImgOpenCV, ImgOpenCV>;
using DrawG = BinaryOperationWrapperG<ImgOpenCV, iDrawModel, ImgOpenCV>;
using Split = Operation1In3OutWrapper<ImgOpenCV, ImgOpenCV, ImgOpenCV, ImgOpenCV>;

// Expected values shared by the tables. The scripted operations hand out these addresses and the
// tests compare addresses, never pixels. As globals they outlast the steps that a test body
// builds.
ImgOpenCV firstResult;
ImgOpenCV secondResult;
ImgOpenCV thirdResult;

struct Built
{
    iWrapper* step;
    // The same object that was passed to the step, held by its base class so that calls can be
    // read whatever the shape of the operation. No test deletes it, and it is read only while the
    // step still exists. The step itself must be put into a unique_ptr by whoever called build().
    ScriptedUnit* unit;
    // What the step stores under its output keys, in their order.
    QList<void*> stored;
};

// One generic step over a scripted operation, with its keys.
struct StepKind
{
    const char* title;
    // Must hold at least one key, in the order of reading: the test of failed reads takes
    // inputs.last() for its expected message.
    QStringList inputs;
    QStringList outputs;
    // Makes a new step and a new operation on each call, so runs with different statuses share no
    // state. The input is a parameter because an in-place step stores that very image, and only
    // the test knows its address.
    std::function<Built(int endStatus, ImgOpenCV* input)> build;
    // The name that the step shows in its messages. For templates it includes the argument types,
    // each name preceded by its length, as in 9ImgOpenCV and 10iDrawModel.
    const char* id;

    friend void PrintTo(const StepKind& c, std::ostream* os) { *os << c.title; }
};

class GenericStepBody : public testing::TestWithParam<StepKind>
{
protected:
    void SetUp() override
    {
        // This has to happen in SetUp() and not in a constructor: endStatus() is virtual, and
        // while the base part is being constructed the override of a derived fixture is not chosen
        // yet.
        built = GetParam().build(endStatus(), &input);
        step.reset(built.step);
    }
    virtual int endStatus() const { return UnitStatusOk; }

    // Only tests that want the reads to succeed call this. Leaving it out is how the test of
    // failed reads gets its missing keys.
    void storeInputs()
    {
        for (const QString& key : GetParam().inputs) {
            result.setToMap(key, &input);
        }
    }
    void run()
    {
        step->setData(&result);
        step->exec();
    }

    // Members are destroyed from last to first, so the step goes before the Result and the image
    // it works with.
    ImgOpenCV input{cv::Mat(2, 2, CV_8UC1, cv::Scalar(5))};
    Result result;
    Built built{};
    std::unique_ptr<iWrapper> step;
};

// The step built by the fixture stays unused here. Each status gets a step, an operation and a
// Result of its own, so the second pass cannot profit from outputs or flags of the first.
TEST_P(GenericStepBody, StoresWhatTheOperationGaveForUnitStatus0And2)
{
    for (int status : {UnitStatusOk, UnitStatusEndOfInput}) {
        SCOPED_TRACE(status);
        Built other = GetParam().build(status, &input);
        std::unique_ptr<iWrapper> owner(other.step);
        Result fresh;
        for (const QString& key : GetParam().inputs) {
            fresh.setToMap(key, &input);
        }
        other.step->setData(&fresh);
        other.step->exec();
        EXPECT_EQ(fresh.getStatusFlag(), ResultStatusOk);
        EXPECT_EQ(other.unit->calls, 1);
        for (int i = 0; i < GetParam().outputs.size(); ++i) {
            // Needed beside the pointer comparison, because a stored pointer may itself be null:
            // the row with three outputs expects "b" to be present with a null value. Procedures
            // have no outputs, so for them this loop does not run.
            EXPECT_TRUE(fresh.contains(GetParam().outputs[i]));
            EXPECT_EQ(fresh.getFromMap(GetParam().outputs[i]), other.stored[i]) << i;
        }
    }
}

// No input is stored, so every read fails. With the keys in1, in2 and in3 the step logs three
// failures, each replacing the message before it, and the Result ends with the one for in3.
TEST_P(GenericStepBody, FailedReadsStopBeforeTheCalculationAndTheLastKeyWins)
{
    RecordingLogSink log;
    run();
    EXPECT_EQ(result.getStatusFlag(), ResultStatusError);
    EXPECT_EQ(result.getStatusMsg(), QString("I/O Error from ") + GetParam().id + ": " + GetParam().inputs.last() +
                                         " is NULL - Additional error info: key missing");
    // One entry for each key proves that the step goes on reading after the first missing one. The
    // log sink has to exist before run() to collect them.
    EXPECT_EQ(log.atLevel(LogLevel::Failure).size(), GetParam().inputs.size());
    EXPECT_EQ(built.unit->calls, 0);
    for (const QString& key : GetParam().outputs) {
        EXPECT_FALSE(result.contains(key));
    }
}

class FailingGenericStepBody : public GenericStepBody
{
protected:
    int endStatus() const override { return UnitStatusError; }
};

TEST_P(FailingGenericStepBody, FailsWithTheUnitsMessageAndLeavesTheOutputsAlone)
{
    // Only a marker: the Result holds plain pointers, and the address of this int cannot equal
    // that of an image. Finding it again after the run proves that the step wrote no output.
    int previous = 0;
    storeInputs();
    for (const QString& key : GetParam().outputs) {
        result.setToMap(key, &previous);
    }
    run();
    EXPECT_EQ(built.unit->calls, 1);
    EXPECT_EQ(result.getStatusFlag(), ResultStatusError);
    // The prefix tells two kinds of failure apart: "Error from" stands for the operation, "I/O
    // Error from" for a failed read. What follows "error info:" is the message of the operation
    // itself.
    EXPECT_EQ(result.getStatusMsg(),
              QString("Error from ") + GetParam().id + " - Additional error info: 8Scripted: scripted end");
    for (const QString& key : GetParam().outputs) {
        EXPECT_EQ(result.getFromMap(key), &previous);
    }
}

// Each row runs through three test bodies: success, failed reads and a failing operation. In a new
// row, outputs and stored must have the same length and order, because the success test uses one
// index for both lists.
const StepKind stepKinds[] = {
    {"UnaryG",
     {"in"},
     {"out"},
     [](int status, ImgOpenCV*) {
         auto* unit = new ScriptedUnaryG<ImgOpenCV, ImgOpenCV>(status, &firstResult);
         return Built{new UnaryImageG(unit, "in", "out"), unit, {&firstResult}};
     },
     "22UnaryOperationWrapperGI9ImgOpenCVS0_E"},
    {"BinaryG",
     {"image", "model"},
     {"drawn"},
     [](int status, ImgOpenCV*) {
         // The tests store an image under "model" too, not a draw model. That is enough because
         // the scripted operation never looks at its arguments; an operation that used its model
         // could not take this place.
         auto* unit = new ScriptedBinary<iBinaryOperationG<ImgOpenCV, iDrawModel, ImgOpenCV>, ImgOpenCV, iDrawModel,
                                         ImgOpenCV>(status, &firstResult);
         return Built{new DrawG(unit, "image", "model", "drawn"), unit, {&firstResult}};
     },
     "23BinaryOperationWrapperGI9ImgOpenCV10iDrawModelS0_E"},
    {"Operation1In3OutStoresNullForAnUnsetOutput",
     {"in"},
     {"a", "b", "c"},
     [](int status, ImgOpenCV*) {
         auto* unit = new ScriptedSplit(status, &firstResult, &thirdResult);
         return Built{new Split(unit, "in", "a", "b", "c"), unit, {&firstResult, nullptr, &thirdResult}};
     },
     "23Operation1In3OutWrapperI9ImgOpenCVS0_S0_S0_E"},
    {"UnaryImageStepStoresTheImageTheHandlerGave",
     {"in"},
     {"out"},
     [](int status, ImgOpenCV* input) {
         // This operation returns nothing, so what lands under "out" is the image from the memory
         // handler. ImageChangeHandler gives back the input itself, so the expected pointer is the
         // input and not one of the shared results.
         auto* unit = new ScriptedInPlace(status);
         return Built{new UnaryOperationWrapper(new ImageChangeHandler, unit, "in", "out"), unit, {input}};
     },
     "21UnaryOperationWrapper"},
    {"BinaryImageStep",
     {"in1", "in2"},
     {"out"},
     [](int status, ImgOpenCV*) {
         auto* unit = new ScriptedBinary<iBinaryOperation, ImgOpenCV, ImgOpenCV, ImgOpenCV>(status, &secondResult);
         return Built{new BinaryOperationWrapper(unit, "in1", "in2", "out"), unit, {&secondResult}};
     },
     "22BinaryOperationWrapper"},
    {"TernaryImageStep",
     {"in1", "in2", "in3"},
     {"out"},
     [](int status, ImgOpenCV*) {
         auto* unit = new ScriptedTernary(status, &thirdResult);
         return Built{new TernaryOperationWrapper(unit, "in1", "in2", "in3", "out"), unit, {&thirdResult}};
     },
     "23TernaryOperationWrapper"},
    {"UnaryProcedure",
     {"in"},
     {},
     [](int status, ImgOpenCV*) {
         auto* unit = new ScriptedUnaryProcedure(status);
         return Built{new UnaryProcedureWrapper(unit, "in"), unit, {}};
     },
     "21UnaryProcedureWrapper"},
    {"BinaryProcedure",
     {"in1", "in2"},
     {},
     [](int status, ImgOpenCV*) {
         auto* unit = new ScriptedBinaryProcedure(status);
         return Built{new BinaryProcedureWrapper(unit, "in1", "in2"), unit, {}};
     },
     "22BinaryProcedureWrapper"},
    {"TernaryProcedure",
     {"in1", "in2", "in3"},
     {},
     [](int status, ImgOpenCV*) {
         auto* unit = new ScriptedTernaryProcedure(status);
         return Built{new TernaryProcedureWrapper(unit, "in1", "in2", "in3"), unit, {}};
     },
     "23TernaryProcedureWrapper"},
    {"QuaternaryOperation",
     {"in1", "in2", "in3", "in4"},
     {"out"},
     [](int status, ImgOpenCV*) {
         auto* unit = new ScriptedQuaternary(status, &secondResult);
         return Built{new QuaternaryOperationWrapper(unit, "in1", "in2", "in3", "in4", "out"), unit, {&secondResult}};
     },
     "26QuaternaryOperationWrapper"},
};

INSTANTIATE_TEST_SUITE_P(Steps, GenericStepBody, testing::ValuesIn(stepKinds), NamedByTitle());
// GoogleTest ties a TEST_P to the fixture it names, so the derived fixture runs only its own test
// on these rows and does not repeat the two of GenericStepBody.
INSTANTIATE_TEST_SUITE_P(Steps, FailingGenericStepBody, testing::ValuesIn(stepKinds), NamedByTitle());

struct MissingCase
{
    const char* title;
    std::function<iWrapper*()> make;
    const char* message;

    friend void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.title; }
};

class MissingParts : public testing::TestWithParam<MissingCase>
{
};

// Empty keys show that nothing is read: a read would report the empty key.
TEST_P(MissingParts, FailTheRunBeforeAnyKeyIsRead)
{
    std::unique_ptr<iWrapper> step(GetParam().make());
    Result result;
    step->setData(&result);
    step->exec();
    EXPECT_EQ(result.getStatusFlag(), ResultStatusError);
    EXPECT_EQ(result.getStatusMsg(), GetParam().message);
}

// Constructing a step without its operation raises no error; the message appears once exec() has
// run. UnaryOperationWrapper has two parts that may be null but reports one: with both missing it
// names the operation, so the memory handler's message shows only when the operation is there.
INSTANTIATE_TEST_SUITE_P(
    Steps, MissingParts,
    testing::Values(
        MissingCase{"UnaryG", [] { return new UnaryImageG(nullptr, "", ""); },
                    "Error from 22UnaryOperationWrapperGI9ImgOpenCVS0_E - Additional error info: Null pointer "
                    "argument. Arithemtic operation can not be null."},
        MissingCase{"BinaryG", [] { return new DrawG(nullptr, "", "", ""); },
                    "Error from 23BinaryOperationWrapperGI9ImgOpenCV10iDrawModelS0_E - Additional error info: Null "
                    "pointer argument. Arithmetic operation can not be null."},
        MissingCase{"Operation1In3Out", [] { return new Split(nullptr, "", "", "", ""); },
                    "Error from 23Operation1In3OutWrapperI9ImgOpenCVS0_S0_S0_E - Additional error info: Null pointer "
                    "argument. Arithmetic operation can not be null."},
        MissingCase{"UnaryImageStep",
                    [] { return new UnaryOperationWrapper(new ImageCopyHandler, nullptr, "", ""); },
                    "Error from 21UnaryOperationWrapper - Additional error info: Null pointer argument. Arithemtic "
                    "operation can not be null."},
        MissingCase{"UnaryImageStepWithoutHandler",
                    [] { return new UnaryOperationWrapper(nullptr, new BitwiseNot, "", ""); },
                    "Error from 21UnaryOperationWrapper - Additional error info: Null pointer argument. Memory handler "
                    "can not be null."},
        MissingCase{"UnaryImageStepWithoutEitherNamesTheOperation",
                    [] { return new UnaryOperationWrapper(nullptr, nullptr, "", ""); },
                    "Error from 21UnaryOperationWrapper - Additional error info: Null pointer argument. Arithemtic "
                    "operation can not be null."},
        MissingCase{"BinaryImageStep", [] { return new BinaryOperationWrapper(nullptr, "", "", ""); },
                    "Error from 22BinaryOperationWrapper - Additional error info: Null pointer argument. Arithemtic "
                    "operation can not be null."},
        MissingCase{"TernaryImageStep", [] { return new TernaryOperationWrapper(nullptr, "", "", "", ""); },
                    "Error from 23TernaryOperationWrapper - Additional error info: Null pointer argument. Arithemtic "
                    "operation can not be null."},
        MissingCase{"UnaryProcedure", [] { return new UnaryProcedureWrapper(nullptr, ""); },
                    "Error from 21UnaryProcedureWrapper - Additional error info: Null pointer argument. Arithemtic "
                    "operation can not be null."},
        MissingCase{"BinaryProcedure", [] { return new BinaryProcedureWrapper(nullptr, "", ""); },
                    "Error from 22BinaryProcedureWrapper - Additional error info: Null pointer argument. Arithemtic "
                    "operation can not be null."},
        MissingCase{"TernaryProcedure", [] { return new TernaryProcedureWrapper(nullptr, "", "", ""); },
                    "Error from 23TernaryProcedureWrapper - Additional error info: Null pointer argument. Arithemtic "
                    "operation can not be null."},
        MissingCase{"QuaternaryOperation",
                    [] { return new QuaternaryOperationWrapper(nullptr, "", "", "", "", ""); },
                    "Error from 26QuaternaryOperationWrapper - Additional error info: QuaternaryOperation pointer can "
                    "not be null."}),
    NamedByTitle());

struct InstanceCase
{
    const char* title;
    std::function<iWrapper*()> make;
    const char* id;
    // The name under which instances are counted. The rows fit a text that is cut just before its
    // last "::". With TO = ImgOpenCV this leaves UnaryOperationWrapperG<TI, TO>; with TO =
    // cv::Rect_<int> the cut falls inside the type and leaves everything up to "TO = cv".
    const char* counted;

    friend void PrintTo(const InstanceCase& c, std::ostream* os) { *os << c.title; }
};

class GenericStepInstances : public testing::TestWithParam<InstanceCase>
{
};

TEST_P(GenericStepInstances, CarryTheirEncodedTypeNameAndAreCountedUnderTheCutCompilerText)
{
    StepContract::expectIdAndCountsOf(GetParam().make, GetParam().id, GetParam().counted, {});
}

// Different template arguments can share one count: the image-to-image and image-to-SetupData rows
// have distinct IDs but the same counted name. The draw model row passes a null operation, so
// neither its ID nor its count depends on having one.
INSTANTIATE_TEST_SUITE_P(
    Steps, GenericStepInstances,
    testing::Values(
        InstanceCase{"UnaryImageImage",
                     [] { return new UnaryImageG(new ScriptedUnaryG<ImgOpenCV, ImgOpenCV>(0, nullptr), "i", "o"); },
                     "22UnaryOperationWrapperGI9ImgOpenCVS0_E", "UnaryOperationWrapperG<TI, TO>"},
        InstanceCase{"UnaryImageSetupData",
                     [] {
                         return new UnaryOperationWrapperG<ImgOpenCV, SetupData>(
                             new ScriptedUnaryG<ImgOpenCV, SetupData>(0, nullptr), "i", "o");
                     },
                     "22UnaryOperationWrapperGI9ImgOpenCV9SetupDataE", "UnaryOperationWrapperG<TI, TO>"},
        InstanceCase{"UnaryImageRect",
                     [] {
                         return new UnaryOperationWrapperG<ImgOpenCV, cv::Rect_<int>>(
                             new ScriptedUnaryG<ImgOpenCV, cv::Rect_<int>>(0, nullptr), "i", "o");
                     },
                     "22UnaryOperationWrapperGI9ImgOpenCVN2cv5Rect_IiEEE",
                     "UnaryOperationWrapperG<TI, TO>::getClassName() [with TI = ImgOpenCV; TO = cv"},
        InstanceCase{"UnaryRectPoint",
                     [] {
                         // S0_ in an ID repeats a name met earlier, and which one depends on the
                         // position. Here it is the namespace cv of the first argument; in the
                         // rows that begin with ImgOpenCV it is ImgOpenCV.
                         return new UnaryOperationWrapperG<cv::Rect_<int>, cv::Point_<int>>(
                             new ScriptedUnaryG<cv::Rect_<int>, cv::Point_<int>>(0, nullptr), "i", "o");
                     },
                     "22UnaryOperationWrapperGIN2cv5Rect_IiEENS0_6Point_IiEEE",
                     "UnaryOperationWrapperG<TI, TO>::getClassName() [with TI = cv::Rect_<int>; TO = cv"},
        InstanceCase{"BinaryImageRectImage",
                     [] {
                         // The last "::" lies inside TI2 here, so the counted name ends there and
                         // does not show the result type.
                         return new BinaryOperationWrapperG<ImgOpenCV, cv::Rect_<int>, ImgOpenCV>(
                             new ScriptedBinary<iBinaryOperationG<ImgOpenCV, cv::Rect_<int>, ImgOpenCV>, ImgOpenCV,
                                                cv::Rect_<int>, ImgOpenCV>(0, nullptr),
                             "i1", "i2", "o");
                     },
                     "23BinaryOperationWrapperGI9ImgOpenCVN2cv5Rect_IiEES0_E",
                     "BinaryOperationWrapperG<TI1, TI2, TO>::getClassName() [with TI1 = ImgOpenCV; TI2 = cv"},
        InstanceCase{"BinaryImageDrawModelImage", [] { return new DrawG(nullptr, "i1", "i2", "o"); },
                     "23BinaryOperationWrapperGI9ImgOpenCV10iDrawModelS0_E", "BinaryOperationWrapperG<TI1, TI2, TO>"},
        InstanceCase{"Operation1In3Out",
                     [] { return new Split(new ScriptedSplit(0, nullptr, nullptr), "i", "a", "b", "c"); },
                     "23Operation1In3OutWrapperI9ImgOpenCVS0_S0_S0_E", "Operation1In3OutWrapper<TI, TO1, TO2, TO3>"},
        InstanceCase{"UnaryImageStepWithHandlerAndUnit",
                     [] { return new UnaryOperationWrapper(new ImageCopyHandler, new BitwiseNot, "i", "o"); },
                     "21UnaryOperationWrapper", "UnaryOperationWrapper"},
        InstanceCase{"BinaryImageStepWithUnit",
                     [] { return new BinaryOperationWrapper(new Subtract, "i1", "i2", "o"); },
                     "22BinaryOperationWrapper", "BinaryOperationWrapper"},
        InstanceCase{"TernaryImageStepWithUnit",
                     [] {
                         return new TernaryOperationWrapper(new BitwiseOperation(BitwiseOperation::OR), "i1", "i2",
                                                            "i3", "o");
                     },
                     "23TernaryOperationWrapper", "TernaryOperationWrapper"}),
    NamedByTitle());

// Publishes one image under each key, for the step contract.
std::function<void(Result&)> publishing(const QStringList& keys)
{
    // The keys are captured by value because the returned function runs after the list passed in,
    // a temporary in the calls below, is gone.
    return [keys](Result& result) {
        // Static, so the pointers put into the Result stay valid after this function returns. All
        // keys of all steps share this one image.
        static ImgOpenCV published(cv::Mat(2, 2, CV_8UC1, cv::Scalar(9)));
        for (const QString& key : keys) {
            result.setToMap(key, &published);
        }
    };
}
}

// Each row lists its input keys twice, once for the contract and once for publishing(), and the
// two lists must agree or the step meets a missing key. The operation's counted name comes from
// getClassName(), so it follows changes to the scripted templates.
STEP_CONTRACT_TESTS(
    ProcedureStepContract,
    StepContract{"UnaryProcedure", "21UnaryProcedureWrapper", "UnaryProcedureWrapper",
                 ScriptedUnaryProcedure::getClassName(), {"in"}, {},
                 [] { return new UnaryProcedureWrapper(new ScriptedUnaryProcedure(0), "in"); },
                 publishing({"in"}), nullptr},
    StepContract{"BinaryProcedure", "22BinaryProcedureWrapper", "BinaryProcedureWrapper",
                 ScriptedBinaryProcedure::getClassName(), {"in1", "in2"}, {},
                 [] { return new BinaryProcedureWrapper(new ScriptedBinaryProcedure(0), "in1", "in2"); },
                 publishing({"in1", "in2"}), nullptr},
    StepContract{"TernaryProcedure", "23TernaryProcedureWrapper", "TernaryProcedureWrapper",
                 ScriptedTernaryProcedure::getClassName(), {"in1", "in2", "in3"}, {},
                 [] {
                     return new TernaryProcedureWrapper(new ScriptedTernaryProcedure(0), "in1", "in2", "in3");
                 },
                 publishing({"in1", "in2", "in3"}), nullptr},
    StepContract{"QuaternaryOperation", "26QuaternaryOperationWrapper", "QuaternaryOperationWrapper",
                 ScriptedQuaternary::getClassName(), {"in1", "in2", "in3", "in4"}, {"out"},
                 [] {
                     return new QuaternaryOperationWrapper(new ScriptedQuaternary(0, &firstResult), "in1", "in2",
                                                           "in3", "in4", "out");
                 },
                 publishing({"in1", "in2", "in3", "in4"}), nullptr});

TEST(GenericSteps, AnEmptyInputKeyIsReportedWithAnEmptyKeyName)
{
    ImgOpenCV image(cv::Mat(2, 2, CV_8UC1, cv::Scalar(1)));
    Result result;
    // Storing in2 matters: a second failed read would replace the message about the empty key.
    result.setToMap("in2", &image);
    BinaryOperationWrapper step(new Subtract, "", "in2", "out");
    step.setData(&result);
    step.exec();
    EXPECT_EQ(result.getStatusMsg(),
              "I/O Error from 22BinaryOperationWrapper:  is NULL - Additional error info: Attempt to retrieve empty key");
    EXPECT_FALSE(result.contains("out"));
}

TEST(GenericSteps, SubtractThroughTheBinaryImageStepStoresTheUnitsResultOrItsMessage)
{
    ImgOpenCV minuend(cv::Mat(2, 2, CV_8UC1, cv::Scalar(30)));
    ImgOpenCV subtrahend(cv::Mat(2, 2, CV_8UC1, cv::Scalar(12)));
    // The same size and value as the subtrahend but 16 bits deep, so only the type can be the
    // cause of the refusal.
    ImgOpenCV deep(cv::Mat(2, 2, CV_16UC1, cv::Scalar(12)));
    Result result;
    result.setToMap("a", &minuend);
    result.setToMap("b", &subtrahend);
    result.setToMap("deep", &deep);
    BinaryOperationWrapper step(new Subtract, "a", "b", "difference");
    step.setData(&result);
    step.exec();
    ImgOpenCV* difference = static_cast<ImgOpenCV*>(result.getFromMap("difference"));
    ASSERT_NE(difference, nullptr);
    EXPECT_EQ(difference->getDataConst()->at<uchar>(1, 1), 18);

    // Has its own output key: under "difference" the image of the first run, 30 - 12 = 18 in each
    // pixel, would still be found and the last check could not hold.
    BinaryOperationWrapper mismatched(new Subtract, "a", "deep", "difference2");
    mismatched.setData(&result);
    mismatched.exec();
    // The numbers are OpenCV's type codes: CV_8UC1 is 0 and CV_16UC1 is 2.
    EXPECT_EQ(result.getStatusMsg(), "Error from 22BinaryOperationWrapper - Additional error info: 8Subtract: input1 "
                                     "type count does not match(input1 has type 0and input2 has type 2)");
    EXPECT_FALSE(result.contains("difference2"));
}

namespace
{
// A 2 x 2 image of 15 under "in", inverted into "out" through a memory
// handler by one run of the step.
struct InvertedThrough
{
    // The step is the last member, so it is built after the image and the Result and destroyed
    // before them. The Result keeps the address of the member image, so the object has to stay
    // where it was constructed.
    explicit InvertedThrough(iImageMemoryHandler* handler) : step(handler, new BitwiseNot, "in", "out")
    {
        result.setToMap("in", &image);
        step.setData(&result);
        step.exec();
    }

    ImgOpenCV image{cv::Mat(2, 2, CV_8UC1, cv::Scalar(15))};
    Result result;
    UnaryOperationWrapper step;
};
}

TEST(GenericSteps, WithACopyHandlerTheInputStaysAndTheSameBufferIsStoredEveryRun)
{
    InvertedThrough run(new ImageCopyHandler);
    ImgOpenCV* first = static_cast<ImgOpenCV*>(run.result.getFromMap("out"));
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, &run.image);
    EXPECT_EQ(first->getDataConst()->at<uchar>(0, 0), 240);
    EXPECT_EQ(run.image.getDataConst()->at<uchar>(0, 0), 15);

    // Changes the pixels of the stored image without storing it again. The second exec() needs no
    // new setData() either, as the step keeps its Result.
    run.image.getData()->setTo(cv::Scalar(255));
    run.step.exec();
    // The copy is reused, so a pointer kept from the first run now shows the second one: 240 has
    // become 255 - 255 = 0. Whoever needs the earlier pixels must copy them before the next run.
    EXPECT_EQ(run.result.getFromMap("out"), first);
    EXPECT_EQ(first->getDataConst()->at<uchar>(0, 0), 0);
}

TEST(GenericSteps, WithAChangeHandlerTheInputItselfIsChangedAndStored)
{
    InvertedThrough run(new ImageChangeHandler);
    // Both keys now lead to one image and the original pixels are gone. Running the step once more
    // would turn 240 back into 15.
    EXPECT_EQ(run.result.getFromMap("out"), &run.image);
    EXPECT_EQ(run.image.getDataConst()->at<uchar>(0, 0), 240);
}

TEST(GenericSteps, ATernaryProcedureWithAnEmptyAndAnAbsentKeyEndsWithTheAbsentKeysMessageUncalled)
{
    const RecordingLogSink quiet;
    ImgOpenCV image(cv::Mat(2, 2, CV_8UC1, cv::Scalar(1)));
    Result result;
    result.setToMap("in1", &image);
    auto* unit = new ScriptedTernaryProcedure(UnitStatusOk);
    // Three reads with different ends: in1 succeeds, the empty key fails, then in3 fails. The
    // later failure replaces the message about the empty key.
    TernaryProcedureWrapper step(unit, "in1", "", "in3");
    step.setData(&result);
    step.exec();
    EXPECT_EQ(result.getStatusMsg(),
              "I/O Error from 23TernaryProcedureWrapper: in3 is NULL - Additional error info: key missing");
    EXPECT_EQ(unit->calls, 0);
}
