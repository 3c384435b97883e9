// Scheduling priority of threads and of the whole process, as nice values.
#pragma once

namespace tavro::platform {

// The kernel's id of the calling thread.
int currentThreadId();

// Sets the nice value (-20 to 19) of the thread `threadId`; false when the
// system refuses (raising a priority needs the right to do so).
bool setThreadNice(int threadId, int nice);

// Sets the nice value of every thread of this process; false when one of
// them could not be set.
bool setProcessNice(int nice);

}  // namespace tavro::platform
