// One piece of the window's long work (the report, the upload) on a thread
// of its own, so that the window keeps its event loop and nothing runs
// half-way through the work: what the work reports, and its end, reach the
// window as queued signals.
//
// The work reads stopping() as its stop flag. cancel() sets the flag; stop()
// also waits for the work, after which no `finished` follows. The
// destructor stops running work, so no thread is left behind.
#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

class QThread;

namespace harvo {

class BackgroundJob : public QObject {
    Q_OBJECT
public:
    explicit BackgroundJob(QObject *parent = nullptr);
    ~BackgroundJob() override;

    // Runs `work` on a new thread, named `name` as the system lists it (15
    // characters at most); nothing while work runs.
    void start(const QString &name, std::function<void()> work);
    bool running() const { return thread_ != nullptr; }
    void cancel() { stop_ = true; }
    // The stop flag; safe on any thread.
    bool stopping() const { return stop_; }
    // Cancels the running work and waits for it; whether work was running.
    bool stop();
    // For the work: `value` reaches `reported` on the job's own thread.
    void report(int value) { emit reported(value); }

signals:
    void reported(int value);
    // The work is over and its thread gone.
    void finished();

private:
    void join();

    QThread *thread_ = nullptr;
    std::uint64_t run_ = 0;  // the running work's number; an older run's end is no longer awaited
    std::atomic<bool> stop_{false};
};

}  // namespace harvo
