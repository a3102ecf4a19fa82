/*
 * Reads the process's own figures from /proc/self, opened anew on each call.
 */
#include "ProcessStatus.h"

#include <dirent.h>

#include <fstream>

long ProcessStatus::kilobytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string name;
    while (status >> name) {
        long value = 0;
        if (name == field + ":" && status >> value) {
            return value;
        }
        // Skips the rest of the line, so that the next word read is again a field name.
        status.ignore(1 << 16, '\n');
    }
    return -1;
}

long ProcessStatus::residentKilobytes()
{
    return kilobytes("VmRSS");
}

long ProcessStatus::peakResidentKilobytes()
{
    return kilobytes("VmHWM");
}

bool ProcessStatus::resetPeakResident()
{
    // "5" clears the peak resident size (Linux 4.0 and later).
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    // The write is buffered, so a refusal by the kernel may show only once close flushes it.
    clear.close();
    return !clear.fail();
}

int ProcessStatus::threads()
{
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) {
        return -1;
    }
    int count = 0;
    while (const dirent* entry = readdir(tasks)) {
        // Leaves out "." and ".."; the other entries are one per thread.
        count += entry->d_name[0] == '.' ? 0 : 1;
    }
    closedir(tasks);
    return count;
}
