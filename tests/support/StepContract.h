#pragma once

#include "support/NamedByTitle.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <ostream>

class Result;
class iWrapper;

// What every step over required keys promises, checked the same way for
// each step class: its ID and instance counts (its unit's included), and
// that a missing or NULL input stops the run with the step's I/O message
// while outputs and pointees stay as they were.
struct StepContract
{
    const char* title;
    QString id;
    QString className;
    // Empty for a step without a unit.
    QString unitClassName;
    // Every required read, in read order.
    QStringList keys;
    // Keys the step writes; a refused run leaves them as they were.
    QStringList outputs;
    std::function<iWrapper*()> make;
    // Publishes every input with fresh values.
    std::function<void(Result&)> publish;
    // Checks that the pointees are as publish left them; may be empty.
    std::function<void()> expectUntouched;

    // Made, named and released with its unit and nothing else.
    void expectIdAndCounts() const;
    // The same for any step: its ID, one instance of its class and one of
    // each part it owns (its unit, a memory handler), none after deletion.
    static void expectIdAndCountsOf(const std::function<iWrapper*()>& make, const QString& id,
                                    const QString& className, const QStringList& parts);
    // Each key missing, each key NULL, every key missing (the last read's
    // message remains), and a body entered while the flag is already set.
    void expectRefusedRuns() const;

    friend void PrintTo(const StepContract& c, std::ostream* os) { *os << c.title; }

private:
    // The step run on a Result as the situation left it, then refused.
    void expectRefusedRun(iWrapper* step, Result& result, const QString& situation, const QString& message,
                          bool callBodyDirectly = false) const;
};

// The fixture `suite` and its two contract tests over the rows given, named
// "Steps/<suite>.IdAndCounts/<title>" and "Steps/<suite>.RefusedRunsChangeNothing/<title>".
#define STEP_CONTRACT_TESTS(suite, ...)                                                                     \
    class suite : public testing::TestWithParam<StepContract>                                               \
    {                                                                                                       \
    };                                                                                                      \
    TEST_P(suite, IdAndCounts)                                                                              \
    {                                                                                                       \
        GetParam().expectIdAndCounts();                                                                     \
    }                                                                                                       \
    TEST_P(suite, RefusedRunsChangeNothing)                                                                 \
    {                                                                                                       \
        GetParam().expectRefusedRuns();                                                                     \
    }                                                                                                       \
    INSTANTIATE_TEST_SUITE_P(Steps, suite, testing::Values(__VA_ARGS__), NamedByTitle())
