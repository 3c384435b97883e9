// Registration of a satellite's window and the messages satellites send.
#include "tavrolib/c05_database.h"

#include "tavrolib/c00_frame.h"
#include "tavrolib/c01_zone.h"
#include "records/start_stop.h"
#include "core/frame/tool_values.h"
#include "workplace/zone/zone.h"

#include <string>

namespace {

constexpr int32_t kSatelliteSlot = 0;
constexpr uint8_t kNewAppReady = 80;
constexpr uint8_t kAppGetData = 78;
constexpr uint8_t kNotice = 10;
constexpr uint8_t kWarning = 11;
constexpr uint8_t kAdmonition = 12;

// The slot this process registered its window in; -1 while none.
int32_t registeredSlot = -1;

// Sends `code` without a target; false while no zone is active.
bool sendToAll(uint8_t code)
{
    if (!C01_Active())
        return false;
    C01_SendAppWM(0, code);
    return true;
}

}  // namespace

TAVRO_API TavroBool C05_RegisterToDatabase(TavroWindow window, TavroBool doRegister)
{
    if (doRegister & 1) {
        C01_SetRunningAppHWnd(window, kSatelliteSlot);
        registeredSlot = kSatelliteSlot;
        tavro::zone::clearAppWMString();
        sendToAll(kNewAppReady);
        return 1;
    }
    C01_SetRunningAppHWnd(0, kSatelliteSlot);
    registeredSlot = -1;
    return 1;
}

TAVRO_API void C05_MsgResetWMString(void)
{
    tavro::zone::clearAppWMString();
}

TAVRO_API TavroBool C05_MsgToDBase_Upozorneni(int32_t kind, const char *text, TavroBool activate,
                                              TavroBool onlyWhenFree)
{
    if (!C01_Active() || !text)
        return 0;
    if ((onlyWhenFree & 1) && *C01_GetAppWMString() != '\0')
        return 0;
    if (activate & 1)
        C01_ActOpeningAppHWnd();
    const uint8_t code = kind == 1 ? kWarning : kind == 2 ? kAdmonition : kNotice;
    C01_SetAppWMString(0, code, text);
    return 1;
}

TAVRO_API TavroBool C05_MsgToDBase_NewAppReady(void)
{
    return sendToAll(kNewAppReady) ? 1 : 0;
}

TAVRO_API TavroBool C05_MsgToDBase_DataActionX(int32_t x)
{
    return sendToAll(static_cast<uint8_t>(100 + x)) ? 1 : 0;
}

TAVRO_API TavroBool C05_MsgToApp_GetData(void)
{
    return sendToAll(kAppGetData) ? 1 : 0;
}

TAVRO_API TavroBool C05_DataBaseIsRunning(TavroBool /*release*/)
{
    // Testing the mark never claims it: a satellite that claimed it while no
    // database program ran would make a database program started later
    // believe another one already runs.
    const std::string mark(tavro::tool::runningMutexName());
    return C00_TestApplicationRunning(mark.c_str());
}

namespace tavro::lifecycle {

void unregisterFromDatabase()
{
    if (registeredSlot >= 0)
        C05_RegisterToDatabase(0, 0);
}

}  // namespace tavro::lifecycle
