// Module C09: eight thread slots on std::thread, the process priority.
//
// A slot's thread is started at once but waits before its function until
// the slot is resumed. Suspending later is cooperative: the thread waits at
// its next C09_ThreadCheckPoint. Every thread ever created is remembered
// until it has ended and been joined; the stop step lets waiting threads go
// (their check points answer 0, unstarted ones never call their function)
// and joins them all.
#include "tavrolib/c09_threads.h"

#include "core/start_stop.h"
#include "platform/lasting.h"
#include "platform/thread_priority.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace tavro;

namespace {

constexpr int kSlots = 8;

struct Worker {
    std::mutex lock;
    std::condition_variable changed;
    bool resumed = false;
    bool stopping = false;
    bool finished = false;
    int threadId = 0;
    std::thread thread;

    // Waits while suspended; false when the library stops.
    bool waitUntilResumed()
    {
        std::unique_lock guard(lock);
        changed.wait(guard, [this] { return resumed || stopping; });
        return !stopping;
    }
    void set(bool Worker::*flag, bool value)
    {
        {
            std::lock_guard guard(lock);
            this->*flag = value;
        }
        changed.notify_all();
    }
};

struct Slot {
    std::shared_ptr<Worker> worker;
    bool running = false;
    bool closed = false;
};

struct Table {
    std::mutex lock;
    bool initialised = false;
    Slot slots[kSlots];
    // Every thread not yet joined.
    std::vector<std::shared_ptr<Worker>> threads;
};

platform::Lasting<Table> table;

// The worker of the calling thread, when it is a slot's thread.
thread_local Worker *currentWorker = nullptr;

void joinOrLeave(Worker &worker)
{
    if (worker.thread.get_id() == std::this_thread::get_id())
        worker.thread.detach();  // the stop step runs on this very thread
    else if (worker.thread.joinable())
        worker.thread.join();
}

// Joins the threads that have ended and no slot holds any more.
void reapEnded(Table &t)
{
    std::erase_if(t.threads, [&](const std::shared_ptr<Worker> &worker) {
        for (const Slot &slot : t.slots)
            if (slot.worker == worker)
                return false;
        std::lock_guard guard(worker->lock);
        if (!worker->finished)
            return false;
        joinOrLeave(*worker);
        return true;
    });
}

std::shared_ptr<Worker> startThread(C09ThreadFunction function)
{
    auto worker = std::make_shared<Worker>();
    worker->thread = std::thread([worker, function] {
        currentWorker = worker.get();
        {
            std::lock_guard guard(worker->lock);
            worker->threadId = platform::currentThreadId();
        }
        worker->changed.notify_all();
        if (worker->waitUntilResumed() && function)
            function(nullptr);
        currentWorker = nullptr;
        worker->set(&Worker::finished, true);
    });
    // The thread's id is known before the slot can be asked for a priority.
    std::unique_lock guard(worker->lock);
    worker->changed.wait(guard, [&] { return worker->threadId != 0; });
    return worker;
}

int niceOfThreadPriority(int32_t command)
{
    static constexpr int nice[] = {19, 10, 5, 0, -5, -10, -20};
    return nice[command - C09_PRIORITY_IDLE];
}

}  // namespace

TAVRO_API int32_t C09_ThreadManager(int32_t slot, C09ThreadFunction threadFunction, int32_t command)
{
    if (slot < 0 || slot >= kSlots)
        return 0;
    Table &t = table.get();
    std::lock_guard guard(t.lock);
    if (!t.initialised || command == C09_RESET) {
        for (Slot &s : t.slots)
            s = Slot{};
        t.initialised = true;
    }
    Slot &s = t.slots[slot];
    switch (command) {
    case C09_HAS_THREAD:
        return s.worker ? 1 : 0;
    case C09_CREATE:
        if (s.worker || s.running)
            return 0;
        reapEnded(t);
        s.worker = startThread(threadFunction);
        t.threads.push_back(s.worker);
        return 1;
    case C09_RESUME:
        if (!s.worker || s.running || s.closed)
            return 0;
        s.worker->set(&Worker::resumed, true);
        s.running = true;
        return 1;
    case C09_SUSPEND:
        if (!s.running)
            return 0;
        s.worker->set(&Worker::resumed, false);
        s.running = false;
        return 1;
    case C09_IS_RUNNING:
        return s.running ? 1 : 0;
    case C09_CLOSE:
        s.running = false;
        if (!s.worker || s.closed)
            return 0;
        s.closed = true;
        return 1;
    case C09_CLOSE_ALL:
        for (Slot &each : t.slots) {
            each.running = false;
            each.closed = each.worker != nullptr;
        }
        return 0;
    default:
        if (command >= C09_PRIORITY_IDLE && command <= C09_PRIORITY_TIME_CRITICAL) {
            if (!s.worker || s.closed)
                return 0;
            return platform::setThreadNice(s.worker->threadId, niceOfThreadPriority(command)) ? 1 : 0;
        }
        return 0;
    }
}

TAVRO_API TavroBool C09_ThreadCheckPoint(void)
{
    return currentWorker ? (currentWorker->waitUntilResumed() ? 1 : 0) : 1;
}

TAVRO_API TavroBool C09_SetProcessPriority(int32_t priorityClass)
{
    int nice;
    switch (priorityClass) {
    case C09_CLASS_IDLE: nice = 19; break;
    case C09_CLASS_BELOW_NORMAL: nice = 10; break;
    case C09_CLASS_NORMAL: nice = 0; break;
    case C09_CLASS_ABOVE_NORMAL: nice = -5; break;
    case C09_CLASS_HIGH: nice = -10; break;
    case C09_CLASS_REALTIME: nice = -20; break;
    default: return 0;
    }
    return platform::setProcessNice(nice) ? 1 : 0;
}

namespace tavro::lifecycle {

void stopThreadSlots()
{
    Table &t = table.get();
    std::vector<std::shared_ptr<Worker>> threads;
    {
        std::lock_guard guard(t.lock);
        threads.swap(t.threads);
        for (Slot &s : t.slots)
            s = Slot{};
        t.initialised = false;
    }
    // Outside the table's lock: a thread may still call the manager while it ends.
    for (const auto &worker : threads)
        worker->set(&Worker::stopping, true);
    for (const auto &worker : threads)
        joinOrLeave(*worker);
}

}  // namespace tavro::lifecycle
