#include "support/StepContract.h"

#include "stagewell/Base/Result.h"
#include "stagewell/Base/WrapperBase.h"
#include "support/CounterSnapshot.h"
#include "support/RecordingLogSink.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
QString ioError(const QString& id, const QString& key, const QString& detail)
{
    return "I/O Error from " + id + ": " + key + " is NULL - Additional error info: " + detail;
}
}

void StepContract::expectIdAndCounts() const
{
    CounterSnapshot counts;
    iWrapper* step = make();
    EXPECT_EQ(step->getID(), id);
    EXPECT_EQ(counts.changes().value(className), 1);
    if (!unitClassName.isEmpty()) {
        EXPECT_EQ(counts.changes().value(unitClassName), 1);
    }
    delete step;
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}

void StepContract::expectRefusedRuns() const
{
    // The Result logs every failure; these are expected.
    const RecordingLogSink quiet;
    for (const QString& key : keys) {
        Result missing;
        publish(missing);
        missing.deleteFromMap(key);
        const std::unique_ptr<iWrapper> step(make());
        WrapperBase::runStep(step.get(), &missing);
        EXPECT_EQ(missing.getStatusMsg(), ioError(id, key, "key missing"));
        expectRefused(missing, key + " missing");

        Result null;
        publish(null);
        null.setToMap(key, nullptr);
        WrapperBase::runStep(step.get(), &null);
        EXPECT_EQ(null.getStatusMsg(), ioError(id, key, "NULL data pointer"));
        expectRefused(null, key + " NULL");
    }

    Result none;
    publish(none);
    for (const QString& key : keys) {
        none.deleteFromMap(key);
    }
    const std::unique_ptr<iWrapper> step(make());
    WrapperBase::runStep(step.get(), &none);
    EXPECT_EQ(none.getStatusMsg(), ioError(id, keys.last(), "key missing"));
    expectRefused(none, "every key missing");

    // Entered directly, past exec's own test of the flag.
    Result stopped;
    publish(stopped);
    stopped.setStatusFlag(1, "earlier");
    step->setData(&stopped);
    step->wrapperBody();
    EXPECT_EQ(stopped.getStatusMsg(), "earlier");
    expectRefused(stopped, "flag set before the body");
}

void StepContract::expectRefused(Result& result, const QString& situation) const
{
    SCOPED_TRACE(situation.toStdString());
    EXPECT_EQ(result.getStatusFlag(), 1);
    for (const QString& output : outputs) {
        EXPECT_FALSE(result.contains(output)) << output.toStdString();
    }
    if (expectUntouched) {
        expectUntouched();
    }
}
