/*
 * Keeps a count per class name in one table behind a mutex; creation and destruction both pass
 * through add.
 */
#include "platform/Tallykit/InstanceCounter.h"

#include <QHash>

#include <mutex>

namespace
{
struct CounterState
{
    std::mutex mutex;
    QHash<QString, int> counts;
};

// Never destroyed: counted objects may be released during exit.
CounterState& state()
{
    static CounterState* instance = new CounterState;
    return *instance;
}

void add(const QString& className, int delta)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    // A name not yet in the table is entered with 0, so a destroy without a create leaves -1.
    int& value = state().counts[className];
    value += delta;
    // Dropping zero entries keeps liveCounts to non-zero names; the reference is dead after the
    // removal.
    if (value == 0) {
        state().counts.remove(className);
    }
}
}

void InstanceCounter::create(QString className)
{
    add(className, 1);
}

void InstanceCounter::destroy(QString className)
{
    add(className, -1);
}

int InstanceCounter::count(const QString& className)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().counts.value(className, 0);
}

QMap<QString, int> InstanceCounter::liveCounts()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    QMap<QString, int> result;
    for (auto it = state().counts.constBegin(); it != state().counts.constEnd(); ++it) {
        result.insert(it.key(), it.value());
    }
    return result;
}
