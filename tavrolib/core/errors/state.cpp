/*
 * One Channel per process is kept in a platform::Lasting behind channel(); severityIndex maps the
 * levels 1 to 32 to 0 to 5, and stamps take their time from a replaceable clock.
 */
#include "core/errors/state.h"

#include "core/dates/local_clock.h"
#include "platform/lasting.h"

namespace tavro::errors {

namespace {

Clock currentClock = dates::localNow;

}  // namespace

Channel &channel()
{
    static platform::Lasting<Channel> instance;
    return *instance;
}

int severityIndex(int32_t level)
{
    switch (level) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    case 16: return 4;
    case 32: return 5;
    default: return -1;
    }
}

Clock clock()
{
    return currentClock;
}

void setClock(Clock clock)
{
    // A null clock restores dates::localNow, so clock() never returns null.
    currentClock = clock ? clock : dates::localNow;
}

}  // namespace tavro::errors
