// The library's start and stop sequence. It sits above every layer: it
// first lets the higher layers register the services the lower ones call
// (core/frame/hooks.h, workplace/services.h, records/services.h), then runs
// each module's own steps in their fixed order.
#include "library/start_stop.h"
#include "tavrolib/library.h"

#include "core/frame/app_identity.h"
#include "core/frame/library_state.h"
#include "core/start_stop.h"
#include "language/start_stop.h"
#include "media/start_stop.h"
#include "panels/start_stop.h"
#include "platform/places.h"
#include "platform/self.h"
#include "platform/window_messages.h"
#include "records/start_stop.h"
#include "tavrolib/c00_frame.h"
#include "tavrolib/c11_shell.h"
#include "workplace/start_stop.h"

#include <new>

namespace tavro::library {

void provideServices()
{
    lifecycle::provideWorkplaceServices();
    lifecycle::provideRecordsServices();
    lifecycle::provideLanguageServices();
    lifecycle::providePanelsServices();
}

}  // namespace tavro::library

namespace {

using namespace tavro::lifecycle;

void start()
{
    using namespace tavro;
    library::provideServices();
    library::readInitFlags();
    const uint32_t flags = library::initFlags();
    startIniPathModifier();
    takeDatabaseCachePath();
    recordApplicationPath(platform::executablePath());
    // The own version is read now, from the file as it was started: an
    // installer may replace it while the program runs.
    C00_IsApplicationVersion(nullptr, -1, 0, 0, 0, -1, 0, 0, 0);
    startFolderEmulation();
    library::setAppMessageNumber(platform::registerWindowMessage("tavrolib_wm_AppMsg"));
    C00_SetErrMsgIdent(static_cast<int32_t>(platform::registerWindowMessage("tavrolib_wm_Errors")));
    identity::setMarkerFolder(platform::specialFolder(C11_FOLDER_TEMPORARY));
    resetDrawingColours();
    C00_ApplicationIsRunning(nullptr, 0);
    emptyProgramStartSlots();
    C00_ApplicationTerminateFlag(0);
    if (flags & library::kInitZoneAndHeaderId)
        copyHeaderIdentifier();
    cacheSystemVersion();
    resetHeaderState();
    if (flags & library::kInitZoneAndHeaderId)
        createZoneObject();
    resetLanguageTables();
    resetBirthNumberMode();
    clearCurrentUser();
    readComputerAndUserNames();
    resetBitmapIcons();
    resetCodePageConversion();
    C00_CmdLineInit(nullptr, 0);
    C00_SetChangesForSave(0, 3);
    resetApplicationTitle();
    resetRegistrationValues();
    if (flags & library::kInitPathSystemFromVersionFile)
        initPathSystemFromVersionFile();
    if (const char *file = C00_GetCmdLineParam(nullptr, 1))
        importLanguagePlugin(file);
}

void stop()
{
    stopIniPathModifier();
    C00_ApplicationIsRunning(nullptr, 1);
    closeWaveOutput();
    stopThreadSlots();
    unregisterFromDatabase();
    closeWideSortTable();
    freeBitmapIcons();
    endHelp();
    closeErrorChannel();
    freeLanguageTables();
    deleteZoneObject();
    endComponentObjectUse();
    freeProgramStartSlots();
    stopFolderEmulation();
}

}  // namespace

int32_t LibraryStartStop(int32_t phase)
{
    try {
        if (phase == 1)
            start();
        else if (phase == 0)
            stop();
        return 1;
    } catch (const std::bad_alloc &) {
        return 0;
    } catch (...) {
        return 0;
    }
}
