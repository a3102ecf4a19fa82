/*
 * Checks a step from outside in two ways: its ID and instance counts over creation and deletion,
 * and its refusal of bad input. Every refusal goes through expectRefusedRun, which runs the step
 * on a prepared Result and compares flag, message and output entries with what they should be.
 */
#include "support/StepContract.h"

#include "samples/CounterSnapshot.h"
#include "stagewell/Base/Result.h"
#include "stagewell/Base/WrapperBase.h"
#include "support/RecordingLogSink.h"

#include <gtest/gtest.h>

#include <QMap>

#include <memory>

namespace
{
QString ioError(const QString& id, const QString& key, const QString& detail)
{
    return "I/O Error from " + id + ": " + key + " is NULL - Additional error info: " + detail;
}

// What the output keys hold: their pointers, absent keys left out.
QMap<QString, void*> entriesOf(Result& result, const QStringList& keys)
{
    QMap<QString, void*> entries;
    for (const QString& key : keys) {
        // Keeps an absent key distinct from one that holds NULL, so a step that adds a NULL output
        // is noticed too.
        if (result.contains(key)) {
            entries.insert(key, result.getFromMap(key));
        }
    }
    return entries;
}
}

void StepContract::expectIdAndCounts() const
{
    expectIdAndCountsOf(make, id, className, unitClassName.isEmpty() ? QStringList() : QStringList{unitClassName});
}

void StepContract::expectIdAndCountsOf(const std::function<iWrapper*()>& make, const QString& id,
                                       const QString& className, const QStringList& parts)
{
    // Taken before the step is made, so the changes are those of this step and its parts alone.
    CounterSnapshot counts;
    iWrapper* step = make();
    EXPECT_EQ(step->getID(), id);
    EXPECT_EQ(counts.changes().value(className), 1);
    for (const QString& part : parts) {
        EXPECT_EQ(counts.changes().value(part), 1) << part.toStdString();
    }
    delete step;
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}

void StepContract::expectRefusedRuns() const
{
    // The Result logs every failure; these are expected.
    const RecordingLogSink quiet;
    // One step serves all the situations, so a refusal must also not spoil the runs after it.
    const std::unique_ptr<iWrapper> step(make());
    for (const QString& key : keys) {
        Result missing;
        // Everything is published first and one key then spoiled, so the refusal can only be due
        // to that key.
        publish(missing);
        missing.deleteFromMap(key);
        expectRefusedRun(step.get(), missing, key + " missing", ioError(id, key, "key missing"));

        Result null;
        publish(null);
        null.setToMap(key, nullptr);
        expectRefusedRun(step.get(), null, key + " NULL", ioError(id, key, "NULL data pointer"));
    }

    Result none;
    publish(none);
    for (const QString& key : keys) {
        none.deleteFromMap(key);
    }
    // With all the keys gone the message must name the last one: for keys A and B it says that B
    // is NULL. The key list must not be empty, since last() needs an element.
    expectRefusedRun(step.get(), none, "every key missing", ioError(id, keys.last(), "key missing"));

    // Entered directly, past exec's own test of the flag.
    Result stopped;
    publish(stopped);
    // The body must leave this earlier message standing and not put an error of its own over it.
    stopped.setStatusFlag(1, "earlier");
    expectRefusedRun(step.get(), stopped, "flag set before the body", "earlier", true);
}

void StepContract::expectRefusedRun(iWrapper* step, Result& result, const QString& situation,
                                    const QString& message, bool callBodyDirectly) const
{
    SCOPED_TRACE(situation.toStdString());
    // Taken after the inputs were prepared and before the run, so the later comparison shows only
    // what the step did to the outputs.
    const QMap<QString, void*> before = entriesOf(result, outputs);
    if (callBodyDirectly) {
        step->setData(&result);
        step->wrapperBody();
    } else {
        WrapperBase::runStep(step, &result);
    }
    EXPECT_EQ(result.getStatusFlag(), 1);
    EXPECT_EQ(result.getStatusMsg(), message);
    EXPECT_TRUE(entriesOf(result, outputs) == before);
    // Optional: a table without this check still has its flag, message and outputs compared.
    if (expectUntouched) {
        expectUntouched();
    }
}
