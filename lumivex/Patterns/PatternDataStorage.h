#pragma once

#include "lumivex/Base/InstanceCounting.h"

#include <vector>

class PatternData;

// A learnt pattern: the entries of one pattern statistic in index order, an
// entry's index being its meaning (a channel, a reference colour). It owns
// its entries and is handed around by pointer, never copied. Used only
// inside lumivex, so the class is not exported.
class PatternDataStorage
{
    INSTANCE_COUNTED

public:
    PatternDataStorage();
    // Deletes the entries in index order, each through its own destructor.
    virtual ~PatternDataStorage();
    PatternDataStorage(const PatternDataStorage&) = delete;
    PatternDataStorage& operator=(const PatternDataStorage&) = delete;

    int size();
    // Takes ownership of the entry.
    void append(PatternData* entry);
    // NULL for an index outside the entries, negative ones included.
    PatternData* get(int index);

private:
    std::vector<PatternData*> entries;
};
