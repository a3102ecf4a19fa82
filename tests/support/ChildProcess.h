#pragma once

#include <QString>

#include <functional>

// Runs code in a child process of the test program: a death test that must
// not die. For what ends a whole process where a status is due (Qt's
// platform when no display can serve it, ASan on an allocation it cannot
// make), and for limits a test must not set on its own process.
namespace ChildProcess
{
// What the code in the child saw, and what the test expects it to see.
struct Seen
{
    QString got;
    QString expected;
};

// Runs `observe` in a fresh child process (not a fork, so none of the
// parent's windows exists there, and the parent's environment at this call
// is the child's). The test fails unless the child ends normally and saw
// what was expected.
void expectToSee(const std::function<Seen()>& observe);
// The same in a child whose environment names no display, as on a server:
// DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM and XDG_SESSION_TYPE are
// removed before `observe`, which may name a display of its own.
void expectToSeeWithoutDisplay(const std::function<Seen()>& observe);
}
