/*
 * Seeds the search loop: wrapperBody fetches the targets of its four keys, and only with a clear
 * status raises the flag, asks startValue for the start and writes that one number to both the
 * value and its first-find copy.
 */
#include "carvanta/Wrappers/WhileStartWrapper.h"

#include "carvanta/CoreModels/SetupData.h"

WhileStartWrapper::WhileStartWrapper(QString flagKey, QString valueKey, QString firstKey, QString setupKey,
                                     bool skinFatMode)
    : flagKey(flagKey), valueKey(valueKey), firstKey(firstKey), setupKey(setupKey), skinFatMode(skinFatMode)
{
    setID("WhileStartWrapper");
}

WhileStartWrapper::~WhileStartWrapper() = default;

void WhileStartWrapper::wrapperBody()
{
    bool* firstPass = getPortData<bool>(flagKey, true);
    int* value = getPortData<int>(valueKey, true);
    int* first = getPortData<int>(firstKey, true);
    SetupData* setup = getPortData<SetupData>(setupKey, true);
    // All lookups come before any write, so a status that is not clear leaves all three targets as
    // they were.
    if (!statusIsClear()) {
        return;
    }
    *firstPass = true;
    *value = startValue(setup->value4);
    *first = *value;
}

int WhileStartWrapper::startValue(double setting) const
{
    // Exact comparisons: any other setting, NaN included, takes the last row.
    if (setting == 100.0) {
        return skinFatMode ? 34 : 200;
    }
    if (setting == 110.0) {
        return skinFatMode ? 28 : 200;
    }
    return skinFatMode ? 22 : 100;
}
