/*
 * Waits on a second thread until the destructor sets `done`, and aborts the program if that takes
 * longer than timeOut.
 */
#include "support/CallWatchdog.h"

#include <cstdio>
#include <cstdlib>

CallWatchdog::CallWatchdog(std::string call, std::chrono::seconds timeOut)
    : watcher([this, call, timeOut] {
          std::unique_lock<std::mutex> lock(mutex);
          // The predicate is tested before sleeping, so a destructor that has already run is not
          // missed.
          if (!returned.wait_for(lock, timeOut, [this] { return done; })) {
              std::fprintf(stderr, "%s did not return within %lld s\n", call.c_str(),
                           static_cast<long long>(timeOut.count()));
              std::abort();
          }
      })
{
}

CallWatchdog::~CallWatchdog()
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    returned.notify_one();
    watcher.join();
}
