// The library's start and stop sequence.
#include "tavrolib/library.h"
#include "tavrolib/c11_shell.h"

#include "core/text/ansi.h"
#include "core/frame/app_identity.h"
#include "core/frame/library_state.h"
#include "core/frame/lifecycle_hooks.h"
#include "platform/places.h"
#include "platform/self.h"
#include "platform/window_messages.h"
#include "tavrolib/c00_frame.h"

#include <new>
#include <string>

namespace {

constexpr uint32_t kDefaultInitFlags = 0xFFFFFFFFu;

uint32_t flags = kDefaultInitFlags;
uint32_t appMessage = 0;

// "#ie:" followed by hexadecimal digits up to the next blank, anywhere in
// the raw process command line; zero keeps the default.
uint32_t readInitFlags()
{
    std::string line = tavro::platform::processCommandLine();
    std::size_t at = tavro::text::findNoCase(line, "#ie:");
    if (at == std::string::npos)
        return kDefaultInitFlags;
    std::string_view digits = std::string_view(line).substr(at + 4);
    digits = tavro::text::cut(digits.substr(0, digits.find(' ')), 260);
    uint32_t value = tavro::text::hexToInt(digits);
    return value != 0 ? value : kDefaultInitFlags;
}

void start()
{
    using namespace tavro;
    // Read first because later steps test its bits.
    flags = readInitFlags();
    hooks::startIniPathModifier();
    hooks::takeDatabaseCachePath();
    hooks::recordApplicationPath(platform::executablePath());
    // The own version is read now, from the file as it was started: an
    // installer may replace it while the program runs.
    C00_IsApplicationVersion(nullptr, -1, 0, 0, 0, -1, 0, 0, 0);
    hooks::startFolderEmulation();
    appMessage = platform::registerWindowMessage("tavrolib_wm_AppMsg");
    // The registered error message number goes into the program values.
    C00_SetErrMsgIdent(static_cast<int32_t>(platform::registerWindowMessage("tavrolib_wm_Errors")));
    // Set before any '@' claim can need the marker folder.
    identity::setMarkerFolder(platform::specialFolder(C11_FOLDER_TEMPORARY));
    hooks::resetDrawingColours();
    // Claims the own application identifier (no '@', so no marker). The claim stays held until
    // stop releases it.
    C00_ApplicationIsRunning(nullptr, 0);
    hooks::emptyProgramStartSlots();
    // Each start begins with the terminate flag cleared.
    C00_ApplicationTerminateFlag(0);
    // Bit 0 of the init flags gates both the header identifier copy and the zone object.
    if (flags & library::kInitZoneAndHeaderId)
        hooks::copyHeaderIdentifier();
    hooks::cacheSystemVersion();
    hooks::resetHeaderState();
    if (flags & library::kInitZoneAndHeaderId)
        hooks::createZoneObject();
    hooks::resetLanguageTables();
    hooks::resetBirthNumberMode();
    hooks::clearCurrentUser();
    hooks::readComputerAndUserNames();
    hooks::resetBitmapIcons();
    hooks::resetCodePageConversion();
    // Fills the command-line store from the process line before the parameter lookup below reads
    // it.
    C00_CmdLineInit(nullptr, 0);
    // Which 3 selects both unsaved-change slots, so both are cleared.
    C00_SetChangesForSave(0, 3);
    hooks::resetApplicationTitle();
    hooks::resetRegistrationValues();
    if (flags & library::kInitPathSystemFromVersionFile)
        hooks::initPathSystemFromVersionFile();
    // Kind 1 yields the first parameter that reads as a file name; it is handed to the language
    // plug-in import.
    if (const char *file = C00_GetCmdLineParam(nullptr, 1))
        hooks::importLanguagePlugin(file);
}

void stop()
{
    using namespace tavro;
    hooks::stopIniPathModifier();
    // Releases the token claimed at start.
    C00_ApplicationIsRunning(nullptr, 1);
    hooks::closeWaveOutput();
    hooks::stopThreadSlots();
    hooks::unregisterFromDatabase();
    hooks::closeWideSortTable();
    hooks::freeBitmapIcons();
    hooks::endHelp();
    hooks::closeErrorChannel();
    hooks::freeLanguageTables();
    hooks::deleteZoneObject();
    hooks::endComponentObjectUse();
    hooks::freeProgramStartSlots();
    hooks::stopFolderEmulation();
}

}  // namespace

namespace tavro::library {

uint32_t initFlags()
{
    return flags;
}

uint32_t appMessageNumber()
{
    return appMessage;
}

}  // namespace tavro::library

// Phase 1 starts and 0 stops; any other phase does nothing and still returns 1. A step that throws
// skips the steps after it and yields 0.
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
