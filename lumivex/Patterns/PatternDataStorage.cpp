/*
 * Keeps the entries of a pattern in the order they were appended and deletes them with itself.
 */
#include "lumivex/Patterns/PatternDataStorage.h"

#include "lumivex/Patterns/PatternData.h"

PatternDataStorage::PatternDataStorage() = default;

PatternDataStorage::~PatternDataStorage()
{
    for (PatternData* entry : entries) {
        delete entry;
    }
}

int PatternDataStorage::size()
{
    return static_cast<int>(entries.size());
}

void PatternDataStorage::append(PatternData* entry)
{
    entries.push_back(entry);
}

PatternData* PatternDataStorage::get(int index)
{
    // Learning relies on the null past the end to create missing entries.
    if (index < 0 || index >= size()) {
        return nullptr;
    }
    return entries[static_cast<std::size_t>(index)];
}
