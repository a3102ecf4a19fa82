#pragma once

#include <string>

// What Linux reports of this process in /proc/self: resident sizes and the
// number of threads.
namespace ProcessStatus
{
// A line "NAME:  1234 kB" of /proc/self/status, in kB; -1 when missing.
long kilobytes(const std::string& field);
// Resident now (VmRSS) and at most so far (VmHWM), in kB.
long residentKilobytes();
long peakResidentKilobytes();
// Starts the peak anew at the present resident size; false when the kernel
// refuses.
bool resetPeakResident();
int threads();
}
