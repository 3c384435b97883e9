// Program-wide values that every module may read: main window, error
// message number, application mode, unsaved-change slots.
#include "tavrolib/c00_frame.h"

#include "core/frame/hooks.h"

namespace {

TavroWindow mainWindow = 0;
int32_t errMsgIdent = 0;
int32_t applicationMode = 0;
// Two independent slots, chosen by bits 0 and 1 of `which`.
int32_t changesForSave[2] = {0, 0};

}  // namespace

// Returns the handle just stored.
TAVRO_API TavroWindow C00_SetMainWindowHandle(TavroWindow handle)
{
    mainWindow = handle;
    return mainWindow;
}

TAVRO_API TavroWindow C00_GetMainWindowHandle(void)
{
    return mainWindow;
}

TAVRO_API int32_t C00_SetErrMsgIdent(int32_t number)
{
    errMsgIdent = number;
    return errMsgIdent;
}

TAVRO_API int32_t C00_GetErrMsgIdent(void)
{
    return errMsgIdent;
}

// A negative mode only reads. Any other value is stored and passed to the mode hook so its
// follower can adapt.
TAVRO_API int32_t C00_ApplicationMode(int32_t mode)
{
    if (mode < 0)
        return applicationMode;
    applicationMode = mode;
    tavro::hooks::applicationModeChanged(mode);
    return applicationMode;
}

// Writes each selected slot, then returns the combined read of the same selection. With which 0
// nothing changes and 0 is returned.
TAVRO_API int32_t C00_SetChangesForSave(int32_t value, int32_t which)
{
    if (which & 1)
        changesForSave[0] = value;
    if (which & 2)
        changesForSave[1] = value;
    return C00_GetChangesForSave(which);
}

// The selected slots are ORed: slots holding 1 and 2 read as 3 with which 3.
TAVRO_API int32_t C00_GetChangesForSave(int32_t which)
{
    int32_t result = 0;
    if (which & 1)
        result |= changesForSave[0];
    if (which & 2)
        result |= changesForSave[1];
    return result;
}

// No data-saving extension is ever installed.
TAVRO_API TavroBool C00_D20_Active(void)
{
    return 0;
}

// Accepts its nine arguments and always answers 0, as does C00_D20_Ac.
TAVRO_API int32_t C00_D20_Ax(intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t,
                             intptr_t, intptr_t)
{
    return 0;
}

TAVRO_API int32_t C00_D20_Ac(intptr_t)
{
    return 0;
}
