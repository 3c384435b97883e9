/*
 * Sets nice values through setpriority. A single thread is addressed by its kernel id, and the
 * whole process by the thread ids listed in /proc/self/task.
 */
#include "platform/thread_priority.h"

#include "platform/folder_entries.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace tavro::platform {

int currentThreadId()
{
    return static_cast<int>(::gettid());
}

bool setThreadNice(int threadId, int nice)
{
    // On Linux a "process" id given to setpriority names one thread.
    return ::setpriority(PRIO_PROCESS, static_cast<id_t>(threadId), nice) == 0;
}

bool setProcessNice(int nice)
{
    bool all = true, any = false;
    auto tasks = folderEntries("/proc/self/task");
    for (const FolderEntry &entry : tasks.value_or(std::vector<FolderEntry>{})) {
        int tid = std::atoi(entry.name.c_str());
        if (tid <= 0)
            continue;
        any = true;
        // setThreadNice is called before the && test, so every thread is still tried after one of
        // them fails.
        all = setThreadNice(tid, nice) && all;
    }
    // When the task folder lists no thread, only the calling thread is set.
    return any ? all : setThreadNice(currentThreadId(), nice);
}

}  // namespace tavro::platform
