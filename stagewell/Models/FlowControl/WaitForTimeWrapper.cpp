#include "stagewell/Models/FlowControl/WaitForTimeWrapper.h"

#include <QElapsedTimer>

WaitForTimeWrapper::WaitForTimeWrapper(int milliseconds) : WrapperBase("anonymousWrapperId"), wait(milliseconds)
{
    init();
}

WaitForTimeWrapper::~WaitForTimeWrapper() = default;

void WaitForTimeWrapper::init()
{
    setID("WaitForTimeWrapper");
}

void WaitForTimeWrapper::wrapperBody()
{
    // A monotonic clock: a wall clock that is set back or passes midnight
    // would stretch or cut the wait.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() <= wait) {
    }
}
