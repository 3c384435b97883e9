// Application messages through the windows layer, and the command-line
// hand-over.
#include "workplace/zone/zone.h"

#include "core/frame/library_state.h"
#include "platform/self.h"
#include "platform/window_messages.h"
#include "platform/windows.h"
#include "tavrolib/c00_frame.h"
#include "tavrolib/c01_zone.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace tavro::zone;

namespace {

// The wParam of a message that carries a code; C01_GetMsgSpec_AppMsg accepts 0 or 1.
constexpr uint64_t kWithCode = 1;
// The wParam and lParam pair of a change notice, recognised by C01_GetMsgSpec_Change.
constexpr uint64_t kChangeWParam = 3;
constexpr int64_t kChangeLParam = 4;
// The code of a command-line hand-over; C01_GetMsgSpec_CmdLineChange accepts lParam 2 or 0.
constexpr uint8_t kCmdLineCode = 2;

// Sends (or posts, after C01_SetPostMessage) the application message.
void deliver(uint32_t window, uint64_t wParam, int64_t lParam)
{
    // An empty slot holds window 0 and is skipped.
    if (window == 0)
        return;
    tavro::platform::Message message{tavro::library::appMessageNumber(), wParam, lParam};
    if (state.post)
        tavro::platform::postMessage(window, message);
    else
        tavro::platform::sendMessage(window, message);
}

uint32_t slotWindow(int slot)
{
    return static_cast<uint32_t>(C01_GetRunningAppHWnd(slot));
}

}  // namespace

uint32_t C01_GetNewMsgId(const char *name)
{
    // A null name gives 0 without registering anything.
    return name ? tavro::platform::registerWindowMessage(name) : 0;
}

uint32_t C01_GetMsgIdent()
{
    return state.exists ? tavro::library::appMessageNumber() : 0;
}

void C01_SetPostMessage(TavroBool post)
{
    state.post = post != 0;
}

int32_t C01_GetMsgSpec_AppMsg(uintptr_t wParam)
{
    return wParam == 0 || wParam == 1 ? 1 : 0;
}

int32_t C01_GetMsgSpec_CmdLineChange(intptr_t lParam)
{
    return lParam == 0 || lParam == 2 ? 2 : 0;
}

int32_t C01_GetMsgSpec_Change(uintptr_t wParam, intptr_t lParam)
{
    // Example: wParam 0 gives 3, the pair (3, 4) gives 4, and (1, 2) gives 0.
    if (wParam == 0)
        return 3;
    if (lParam == 0 || (wParam == kChangeWParam && lParam == kChangeLParam))
        return 4;
    return 0;
}

void C01_SendChangesToApps()
{
    if (!open())
        return;
    // Every slot whose flag is nonzero is notified, this program's own included when its flag is
    // set.
    for (int slot = 0; slot < kSlots; ++slot)
        if (field(at::kChangeFlags)[slot] != 0)
            deliver(slotWindow(slot), kChangeWParam, kChangeLParam);
}

void C01_SendAppWM(TavroWindow target, uint8_t code)
{
    if (!open())
        return;
    // The code passes through int8_t, so codes above 127 arrive negative: 200 becomes -56.
    int64_t lParam = static_cast<int8_t>(code);
    if (target != 0) {
        deliver(static_cast<uint32_t>(target), kWithCode, lParam);
        return;
    }
    // Target 0 broadcasts to all 16 slots, then to the opening program's window.
    for (int slot = 0; slot < kSlots; ++slot)
        deliver(slotWindow(slot), kWithCode, lParam);
    deliver(static_cast<uint32_t>(C01_GetOpeningAppHWnd()), kWithCode, lParam);
}

void C01_SetAppWMString(TavroWindow target, uint8_t code, const char *text)
{
    if (!open())
        return;
    *field(at::kAppWMchar) = code;
    char *out = reinterpret_cast<char *>(field(at::kAppWMString));
    // The text is cut at 300 characters, and the rest of the 301 bytes is zeroed: a 10-character
    // text leaves 291 zero bytes.
    std::size_t n = text ? strnlen(text, kAppWMStringLength) : 0;
    std::memmove(out, text ? text : "", n);  // the text may be the zone's own
    std::memset(out + n, 0, kAppWMStringLength + 1 - n);
    C01_SendAppWM(target, code);
}

uint8_t C01_GetAppWMchar()
{
    return open() ? *field(at::kAppWMchar) : 0;
}

const char *C01_GetAppWMString()
{
    return open() ? reinterpret_cast<const char *>(field(at::kAppWMString)) : nullptr;
}

void C01_TransmitCmdLineParams()
{
    uint32_t opening = static_cast<uint32_t>(C01_GetOpeningAppHWnd());
    // There is nothing to hand over without an opening program, or when this program is the
    // opening one.
    if (opening == 0 || opening == ownMainWindow())
        return;
    // The program word goes in quotes: the receiver strips exactly that
    // part, not a part as long as its own program's name.
    std::string line = tavro::platform::processCommandLine();
    if (!line.starts_with('"')) {
        // Example: `app -x` becomes `"app" -x`; a line without a space has no npos end, so min
        // takes its size and the whole line is quoted.
        std::size_t end = std::min(line.find(' '), line.size());
        line = '"' + line.substr(0, end) + '"' + line.substr(end);
    }
    C01_SetAppWMString(opening, kCmdLineCode, line.c_str());
}

TavroBool C01_ReceiveCmdLineParams()
{
    const char *text = C01_GetAppWMString();
    if (!text)
        return 0;
    // A copy: the store may be read while another program writes the zone.
    char line[kAppWMStringLength + 1];
    // Copies 300 bytes and terminates at index 300, so the copy always ends in a zero.
    std::memcpy(line, text, kAppWMStringLength);
    line[kAppWMStringLength] = 0;
    return C00_CmdLineInit(line, 1);
}
