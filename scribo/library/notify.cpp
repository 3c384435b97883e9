/*
 * Packs two values into one 32-bit parameter and delivers ScriboNotification events to the target,
 * either at once or through the event queue.
 */
#include "library/notify.h"

#include "scribo.h"

#include <QCoreApplication>

#include <algorithm>

namespace scribo {

int32_t packHalves(int64_t high, int64_t low)
{
    // Each half is clamped to 0..0xFFFF: high 3 with low 70000 gives 0x0003FFFF.
    auto half = [](int64_t value) { return static_cast<uint32_t>(std::clamp<int64_t>(value, 0, 0xFFFF)); };
    return static_cast<int32_t>(half(high) << 16 | half(low));
}

int32_t packResult(int32_t result, int64_t count)
{
    // A negative result fills the high half: result -1 with count 5 gives 0xFFFF0005.
    return static_cast<int32_t>(static_cast<uint32_t>(result) << 16 | static_cast<uint32_t>(packHalves(0, count)));
}

void Notifier::send(uint32_t code, int32_t lParam) const
{
    if (!target_ || stopped_)
        return;
    // The event can live on the stack because sendEvent delivers it before returning.
    ScriboNotification notification(message_, code, lParam);
    QCoreApplication::sendEvent(target_, &notification);
}

void Notifier::post(uint32_t code, int32_t lParam) const
{
    if (target_ && !stopped_)
        QCoreApplication::postEvent(target_, new ScriboNotification(message_, code, lParam));
}

}  // namespace scribo
