#include "library/notify.h"

#include "scribo.h"

#include <QCoreApplication>

#include <algorithm>

namespace scribo {

int32_t packHalves(int64_t high, int64_t low)
{
    auto half = [](int64_t value) { return static_cast<uint32_t>(std::clamp<int64_t>(value, 0, 0xFFFF)); };
    return static_cast<int32_t>(half(high) << 16 | half(low));
}

void Notifier::post(uint32_t code, int32_t lParam) const
{
    if (target_ && !stopped_)
        QCoreApplication::postEvent(target_, new ScriboNotification(message_, code, lParam));
}

}  // namespace scribo
