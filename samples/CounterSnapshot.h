#pragma once

#include <QMap>
#include <QString>

#include <string>

// The InstanceCounter's live counts at one moment, to compare with later:
// a piece of work must leave every count where it found it.
class CounterSnapshot
{
public:
    CounterSnapshot();

    // Names whose count differs from the snapshot, with the difference.
    QMap<QString, int> changes() const;
    bool unchanged() const;
    // The changes as one line, for assertion messages.
    std::string describeChanges() const;

private:
    QMap<QString, int> counts;
};
