/*
 * Runs one print or PDF job on a QThread made at each start. Its goOn callback counts pages, emits
 * progress from the job's thread and reads the atomic stop flag. The thread's end comes back
 * queued to the task's thread, which joins and deletes it; stop() joins directly instead.
 */
#include "print/print_task.h"

#include <QPrinter>
#include <QThread>

namespace imagora {

PrintTask::PrintTask(QObject *parent) : QObject(parent) {}

PrintTask::~PrintTask()
{
    stop();
}

void PrintTask::start(PrintContent content, const QString &title, const QString &file, QPrinter *printer)
{
    if (thread_ || (file.isEmpty() && !printer))
        return;
    stop_ = false;
    result_ = {};
    const std::uint64_t job = ++job_;
    thread_ = QThread::create([this, content = std::move(content), title, file, printer] {
        int pages = 0;
        const auto goOn = [this, &pages] {
            emit printed(++pages);
            return !stop_;
        };
        result_ = file.isEmpty() ? runPrintJob(*printer, content, title, goOn)
                                 : printToPdf(file, content, title, goOn);
    });
    thread_->setObjectName(kPrintThreadName);
    // The end reaches this thread through its queue; a job that stop()
    // already collected is not collected again.
    connect(thread_, &QThread::finished, this, [this, job] {
        // The job number and the null check let a queued end whose thread stop() already collected
        // pass without a second collect or signal.
        if (job == job_ && thread_)
            emit finished(collect());
    }, Qt::QueuedConnection);
    thread_->start();
}

PrintResult PrintTask::stop()
{
    if (!thread_)
        return {};
    stop_ = true;
    return collect();
}

PrintResult PrintTask::collect()
{
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    return result_;
}

}  // namespace imagora
