#pragma once

// Status codes of a unit.
enum UnitStatus
{
    UnitStatusOk = 0,
    UnitStatusError = 1,
    UnitStatusEndOfInput = 2
};
