// Notifications to the host: ScriboNotification events posted to the
// host's notification object.
#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>

namespace scribo {

// high shl 16 or low, each half saturating at 0xFFFF.
int32_t packHalves(int64_t high, int64_t low);
// A count (low half, saturating) or a signed result shl 16.
int32_t packResult(int32_t result, int64_t count);

class Notifier {
public:
    Notifier(QObject *target, uint32_t message) : target_(target), message_(message) {}

    uint32_t message() const { return message_; }
    // Posts the notification; nothing once the target is gone or after stop().
    void post(uint32_t code, int32_t lParam) const;
    // Sends the notification: the host handles it before this returns.
    void send(uint32_t code, int32_t lParam) const;
    // No notification after this one (the window is being destroyed).
    void stop() { stopped_ = true; }

private:
    QPointer<QObject> target_;
    uint32_t message_;
    bool stopped_ = false;
};

}  // namespace scribo
