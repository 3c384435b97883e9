/*
 * Runs one work at a time on its own std::thread and sends the completion back through Qt's queued
 * calls.
 */
#include "window/pacs_worker.h"

#include <QMetaObject>

namespace imagora {

PacsWorker::PacsWorker(QObject *parent) : QObject(parent) {}

PacsWorker::~PacsWorker()
{
    // The services give up within their time-outs once told to stop.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

bool PacsWorker::start(std::function<void()> work, std::function<void()> done)
{
    // A second start while busy starts nothing and returns false.
    if (busy_)
        return false;
    // The previous thread has finished its work but must be joined: assigning to a joinable
    // std::thread calls std::terminate.
    if (thread_.joinable())
        thread_.join();
    busy_ = true;
    stop_ = false;
    thread_ = std::thread([this, work = std::move(work), done = std::move(done)] {
        work();
        // busy_ is cleared in the posted step, on this object's thread, so busy_ is only ever read
        // and written there.
        post([this, done] {
            busy_ = false;
            if (done)
                done();
        });
    });
    return true;
}

void PacsWorker::post(std::function<void()> step)
{
    // A queued invoke runs step in this object's thread's event loop, not on the calling thread.
    QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection);
}

}  // namespace imagora
