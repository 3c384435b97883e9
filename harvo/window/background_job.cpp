/*
 * Runs one piece of work at a time on a named QThread and numbers each run, so the thread's queued
 * end is handled only for the current run. Both stop() and that queued end finish the run through
 * join().
 */
#include "window/background_job.h"

#include <QThread>

namespace harvo {

BackgroundJob::BackgroundJob(QObject *parent) : QObject(parent) {}

BackgroundJob::~BackgroundJob()
{
    stop();
}

void BackgroundJob::start(const QString &name, std::function<void()> work)
{
    if (thread_)
        return;
    stop_ = false;
    const std::uint64_t run = ++run_;
    thread_ = QThread::create(std::move(work));
    thread_->setObjectName(name);
    // A run that stop() already joined is not joined again.
    connect(thread_, &QThread::finished, this, [this, run] {
        // The run is also skipped when a newer start() followed a stop(), because run_ then holds
        // the newer number.
        if (run != run_ || !thread_)
            return;
        join();
        emit finished();
    }, Qt::QueuedConnection);
    thread_->start();
}

bool BackgroundJob::stop()
{
    if (!thread_)
        return false;
    stop_ = true;
    join();
    return true;
}

void BackgroundJob::join()
{
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
}

}  // namespace harvo
