/*
 * Installs a do-nothing function as ALSA's library error handler; the atomic exchange lets only
 * the first call of quietAlsa install it, and later calls do nothing.
 */
#include "media/sound/alsa_quiet.h"

#include <alsa/asoundlib.h>

#include <atomic>

namespace tavro::sound {

namespace {

void noMessage(const char *, int, const char *, int, const char *, ...) {}

std::atomic<bool> quiet{false};

}  // namespace

void quietAlsa()
{
    if (!quiet.exchange(true))
        snd_lib_error_set_handler(noMessage);
}

}  // namespace tavro::sound
