// Services that the record layer uses and higher layers provide: the
// library's windows register them when the library starts. Each has a
// default for a library without them (see core/frame/hooks.h).
#pragma once

#include <cstdint>
#include <string>

namespace tavro::hooks {

struct RecordsServices {
    // One locked-record panel: `size` selects 0 (350 x 120), 1 (370 x 140)
    // or 2 (390 x 160); `more` adds the extra button. The pressed button's
    // value (1 first, 2 second, 8 the extra button). Default: 0, no button
    // pressed, so nothing is unlocked without a person asked.
    int32_t (*lockedRecordPanel)(int size, const std::string &text, bool more) = nullptr;
};

RecordsServices &recordsServices();

int32_t lockedRecordPanel(int size, const std::string &text, bool more);

}  // namespace tavro::hooks
