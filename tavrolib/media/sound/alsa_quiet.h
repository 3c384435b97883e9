// ALSA without its messages on the standard error output: failures show in
// the module's results only.
#pragma once

namespace tavro::sound {

// Silences ALSA's error messages for the process; done once.
void quietAlsa();

}  // namespace tavro::sound
