/*
 * Compares the counts taken at construction with the current ones; the other queries are built on
 * changes.
 */
#include "samples/CounterSnapshot.h"

#include "platform/Tallykit/InstanceCounter.h"

#include <QSet>

CounterSnapshot::CounterSnapshot() : counts(InstanceCounter::liveCounts()) {}

QMap<QString, int> CounterSnapshot::changes() const
{
    const QMap<QString, int> now = InstanceCounter::liveCounts();
    QSet<QString> names;
    for (const QString& name : now.keys()) {
        names.insert(name);
    }
    // A count that fell to zero is missing from the current map, so the old names are needed too:
    // 2 before and none now gives -2.
    for (const QString& name : counts.keys()) {
        names.insert(name);
    }
    QMap<QString, int> difference;
    for (const QString& name : names) {
        const int delta = now.value(name, 0) - counts.value(name, 0);
        if (delta != 0) {
            difference.insert(name, delta);
        }
    }
    return difference;
}

bool CounterSnapshot::unchanged() const
{
    return changes().isEmpty();
}

std::string CounterSnapshot::describeChanges() const
{
    QString text;
    const QMap<QString, int> difference = changes();
    for (auto it = difference.constBegin(); it != difference.constEnd(); ++it) {
        // Negative numbers bring their own sign: "A: -1; B: +2; ".
        text += QString("%1: %2%3; ").arg(it.key()).arg(it.value() > 0 ? "+" : "").arg(it.value());
    }
    return text.toStdString();
}
