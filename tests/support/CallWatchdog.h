#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// Ends the whole test program when the call it watches, the one made while
// it lives, has not returned in time: a call that blocks (on a FIFO, say)
// cannot be stopped any other way.
class CallWatchdog
{
public:
    CallWatchdog(std::string call, std::chrono::seconds timeOut);
    ~CallWatchdog();
    CallWatchdog(const CallWatchdog&) = delete;
    CallWatchdog& operator=(const CallWatchdog&) = delete;

private:
    std::mutex mutex;
    std::condition_variable returned;
    bool done = false;
    std::thread watcher;
};
