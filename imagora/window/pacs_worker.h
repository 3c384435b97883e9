// Runs one PACS service at a time on a thread of its own, so the window
// stays responsive for minutes of fetching: the work polls a stop flag and
// posts its progress back; what follows the work runs on the window's
// thread. The thread is stopped and joined when the worker goes, so no
// result reaches a window that is gone.
#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <thread>

namespace imagora {

class PacsWorker : public QObject {
    Q_OBJECT
public:
    explicit PacsWorker(QObject *parent = nullptr);
    ~PacsWorker() override;

    bool busy() const { return busy_; }
    // Starts `work` on its thread and runs `done` on this object's thread
    // after it; false (nothing started) while another work runs.
    bool start(std::function<void()> work, std::function<void()> done);
    // Asks the running work to stop; it sees it through stopping().
    void cancel() { stop_ = true; }
    bool stopping() const { return stop_.load(); }
    // From the work: runs `step` on this object's thread (progress, rows).
    void post(std::function<void()> step);

private:
    std::thread thread_;
    std::atomic<bool> stop_{false};
    bool busy_ = false;
};

}  // namespace imagora
