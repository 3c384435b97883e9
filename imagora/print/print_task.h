// One print job on a thread of its own, so that the window keeps its event
// loop while pages are drawn and written: the job prints the content it
// was given (its own copy, nothing in it may call back into a window; see
// recordText), into the PDF printer's file or on a printer of the print
// system that nobody else uses until the job is over.
//
// The thread that starts the job owns the task: progress and the outcome
// reach it as queued signals. cancel() sets the job's stop flag, which the
// job reads after every page; stop() also waits for the job and gives its
// outcome at once. The destructor stops a running job, so no thread is left
// behind.
#pragma once

#include "print/job.h"

#include <QObject>

#include <atomic>
#include <cstdint>

class QPrinter;
class QThread;

namespace imagora {

// The name of a job's thread, as the system lists it.
inline constexpr const char *kPrintThreadName = "imagora print";

class PrintTask : public QObject {
    Q_OBJECT
public:
    explicit PrintTask(QObject *parent = nullptr);
    ~PrintTask() override;

    // Starts the job into the PDF printer's `file`, or on `printer` when no
    // file is given; nothing when a job runs.
    void start(PrintContent content, const QString &title, const QString &file, QPrinter *printer);
    bool running() const { return thread_ != nullptr; }
    // Asks the running job to stop after its current page; `finished` still
    // follows (Cancelled, unless the job was already done).
    void cancel() { stop_ = true; }
    // Whether a stop was asked for: what the job answers after its next
    // page. Safe on any thread.
    bool stopping() const { return stop_; }
    // Cancels the running job and waits for it. Its outcome, instead of
    // `finished`; Failed with an empty reason when no job ran.
    PrintResult stop();

signals:
    // `pages` pages are printed (every one, once all of them are).
    void printed(int pages);
    // The job is over and its thread gone.
    void finished(const imagora::PrintResult &result);

private:
    // Takes the result of the ended job `job` on the task's own thread.
    PrintResult collect();

    QThread *thread_ = nullptr;
    std::uint64_t job_ = 0;  // the running job's number; an older job's end is no longer awaited
    std::atomic<bool> stop_{false};
    PrintResult result_;     // written by the job's thread, read after it ended
};

}  // namespace imagora
