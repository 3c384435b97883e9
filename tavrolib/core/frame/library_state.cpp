// What the library's start leaves for the modules to read.
#include "core/frame/library_state.h"

#include "core/text/ansi.h"
#include "core/text/switches.h"
#include "platform/self.h"

#include <string>

namespace tavro::library {

namespace {

constexpr uint32_t kDefaultInitFlags = 0xFFFFFFFFu;

uint32_t flags = kDefaultInitFlags;
uint32_t appMessage = 0;

}  // namespace

uint32_t initFlags()
{
    return flags;
}

uint32_t appMessageNumber()
{
    return appMessage;
}

// Flags return to the default first, so a call without the switch restores all bits.
void readInitFlags()
{
    std::string line = platform::processCommandLine();
    std::size_t at = text::findSwitch(line, "#ie:");
    flags = kDefaultInitFlags;
    if (at == std::string::npos)
        return;
    // Takes the digits up to the next blank, cut to 260: "#ie:8" gives 8, which leaves bit 0
    // clear, so the zone and header identifier steps are skipped.
    std::string_view digits = std::string_view(line).substr(at + 4);
    digits = text::cut(digits.substr(0, digits.find(' ')), 260);
    const uint32_t value = text::hexToInt(digits);
    // Zero keeps the default word.
    if (value != 0)
        flags = value;
}

void setAppMessageNumber(uint32_t number)
{
    appMessage = number;
}

}  // namespace tavro::library
