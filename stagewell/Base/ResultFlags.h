#pragma once

// Values of a Result's status flag.
enum ResultStatus
{
    ResultStatusOk = 0,
    ResultStatusError = 1,
    ResultStatusStopped = 2
};

// Values of a Result's flow flag: pending loop control.
enum ResultFlow
{
    FlowNone = 0,
    FlowBreak = 1,
    FlowContinue = 2
};
