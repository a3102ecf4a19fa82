/*
 * Asks keySource for keys until the awaited one arrives, in one of two loops chosen by timeout.
 * With a limit, other keys and -1 only lead to another wait for the time left; without one, -1 and
 * Escape also end the waiting.
 */
#include "stagewell/Models/FlowControl/WaitForKeyWrapper.h"

#include "lumivex/Base/TypeName.h"
#include "lumivex/Base/WindowSystem.h"

#include <QElapsedTimer>

#include <cstdlib>

namespace
{
const int escapeKey = 27;

int waitKeyInWindows(int milliseconds)
{
    return WindowSystem::waitKey(milliseconds);
}
}

WaitForKeyWrapper::WaitForKeyWrapper(int key, int timeout)
    : WrapperBase(UNIT_CONSTRUCT_STRING), key(key), timeout(timeout), keySource(waitKeyInWindows)
{
}

WaitForKeyWrapper::~WaitForKeyWrapper() = default;

void WaitForKeyWrapper::setKeySource(KeySource source)
{
    keySource = source ? source : KeySource(waitKeyInWindows);
}

void WaitForKeyWrapper::wrapperBody()
{
    if (timeout > 0) {
        waitUntilTimeout();
    } else {
        waitWithoutTimeout();
    }
}

void WaitForKeyWrapper::waitUntilTimeout()
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // Other keys do not extend the limit: with timeout 500 and a wrong key after 200 ms, the
        // next wait is for 300.
        const qint64 rest = timeout - clock.elapsed();
        // The test for rest must come first, because 0 passed to the source would mean a wait
        // without limit.
        if (rest <= 0 || keySource(static_cast<int>(rest)) == key) {
            return;
        }
    }
}

void WaitForKeyWrapper::waitWithoutTimeout()
{
    for (;;) {
        const int pressed = keySource(0);
        // Compared before the tests below, so an awaited Escape ends the wait and not the process.
        if (pressed == key) {
            return;
        }
        // A wait without limit gives -1 only when no window is open to take
        // a key: no key can ever come, so the run fails instead of spinning.
        if (pressed == -1) {
            if (getData() != nullptr) {
                getData()->setStatusFlag(ResultStatusError,
                                         createError("No display window is open to take the awaited key."));
            }
            return;
        }
        if (pressed == escapeKey) {
            std::exit(1);
        }
    }
}
