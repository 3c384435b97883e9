// Opening and closing the error channel, and the settings of its outputs.
#include "core/text/ansi.h"
#include "core/errors/log_files.h"
#include "core/errors/logs.h"
#include "core/errors/state.h"
#include "core/start_stop.h"
#include "core/frame/result_buffer.h"
#include "platform/files.h"
#include "tavrolib/c00_frame.h"
#include "tavrolib/c16_errors.h"

namespace {

using namespace tavro::errors;

// "/debug" 1, "/debug2" 2, "/debug3" 3; "/debug" also matches the longer
// switches, so the later tests win.
int debugLevelOfCommandLine()
{
    // The switches are tested in order, so the highest one present sets the level.
    int level = 0;
    if (C00_GetCmdLineParam("/debug", 0))
        level = 1;
    if (C00_GetCmdLineParam("/debug2", 0))
        level = 2;
    if (C00_GetCmdLineParam("/debug3", 0))
        level = 3;
    return level;
}

std::string cutName(std::string name)
{
    // Names longer than kFileNameLimit are cut to that length.
    if (name.size() > kFileNameLimit)
        name.resize(kFileNameLimit);
    return name;
}

// The automatic name when `file` is given, else none (the file is off).
std::string logName(const char *file, const char *extension, const char *modifier)
{
    if (!file)
        return {};
    std::string name = cutName(automaticLogName(extension, modifier));
    // Only a non-empty name is made writable.
    if (!name.empty())
        tavro::platform::makeWritable(name);
    return name;
}

void openChannel(bool withList)
{
    Channel &ch = channel();
    // Opening an open channel does nothing, so settings made after the first open survive the
    // call.
    if (ch.open)
        return;
    // Setting the first character to NUL empties the current line and the history texts.
    ch.currentLine[0] = '\0';
    ch.history[0] = '\0';
    ch.list = ListOutput{};
    ch.list.exists = withList;
    tavro::errors::logs::openWorkingFiles(ch.working);
    ch.dialog = DialogOutput{};
    ch.window = WindowOutput{};
    ch.unlimited = UnlimitedLog{};
    ch.twoFile = TwoFileLog{};
    // The two-file log always gets automatic names on open, so C16_ErrIsModeActive can report it
    // before any two-file setting is made.
    ch.twoFile.file1 = cutName(automaticLogName("fa1", nullptr));
    ch.twoFile.file2 = cutName(automaticLogName("fa2", nullptr));
    // Clearing these flags lets each log setting take effect once again after this open.
    ch.unlimitedSet = false;
    ch.twoFileSet = false;
    ch.debugLevel = debugLevelOfCommandLine();
    ch.lastDay.clear();
    ch.runStarted = false;
    ch.errorRun = false;
    ch.open = true;
}

void closeChannel()
{
    Channel &ch = channel();
    if (!ch.open)
        return;
    // A started run is ended with true before the working files are closed. Only the list output
    // is reset here; the next open resets the rest.
    if (ch.runStarted)
        tavro::errors::logs::endRun(ch, true);
    tavro::errors::logs::closeWorkingFiles(ch.working);
    ch.list = ListOutput{};
    ch.open = false;
}

}  // namespace

TAVRO_API void C16_ErrOpen2(TavroBool withList)
{
    try {
        // Only bit 0 of withList counts, and any exception stays inside the exported call.
        openChannel(withList & 1);
    } catch (...) {
    }
}

TAVRO_API void C16_ErrOpen(int32_t withList)
{
    // Any non-zero value turns on the list.
    C16_ErrOpen2(withList != 0);
}

TAVRO_API void C16_ErrClose(void)
{
    try {
        closeChannel();
    } catch (...) {
    }
}

TAVRO_API void C16_ErrRefreshLogs(void)
{
    try {
        Channel &ch = channel();
        // Ends the run with false, whereas closing passes true. Nothing happens while no run has
        // started.
        if (ch.open && ch.runStarted)
            tavro::errors::logs::endRun(ch, false);
    } catch (...) {
    }
}

TAVRO_API void C16_ErrModeList(int32_t levelMask, int32_t mode)
{
    Channel &ch = channel();
    // While the channel is closed, mode settings are ignored.
    if (!ch.open)
        return;
    ch.list.mask = levelMask;
    ch.list.mode = mode;
}

TAVRO_API int32_t C16_ErrModeDialog(int32_t levelMask, int32_t mode, const char *buttonText, TavroBool icon,
                                    int32_t width, int32_t height)
{
    Channel &ch = channel();
    if (!ch.open)
        return 0;
    try {
        ch.dialog.mask = levelMask;
        ch.dialog.mode = mode;
        // A null text gives "OK"; any other text is cut to kButtonLimit. The call returns the
        // length of the stored text, or 0 when the channel is closed or an exception occurs.
        ch.dialog.button = buttonText ? std::string(tavro::text::cut(buttonText, kButtonLimit)) : "OK";
        ch.dialog.icon = icon & 1;
        // Width and height change only when the width exceeds 10; otherwise the previous size
        // stays.
        if (width > 10) {
            ch.dialog.width = width;
            ch.dialog.height = height;
        }
        return static_cast<int32_t>(ch.dialog.button.size());
    } catch (...) {
        return 0;
    }
}

TAVRO_API void C16_ErrModeWinMsg(TavroWindow window, int32_t message, int32_t levelMask, int32_t mode)
{
    Channel &ch = channel();
    if (!ch.open)
        return;
    ch.window = WindowOutput{window, message, levelMask, mode};
}

TAVRO_API void C16_ErrModeLogFileUnlim(const char *file, int32_t levelMask, int32_t mode, int32_t)
{
    Channel &ch = channel();
    // Only the first call after each open takes effect; later calls are ignored until the channel
    // is reopened.
    if (!ch.open || ch.unlimitedSet)
        return;
    try {
        ch.unlimited = UnlimitedLog{logName(file, "log", "@"), levelMask, mode};
        ch.unlimitedSet = true;
    } catch (...) {
    }
}

TAVRO_API void C16_ErrModeLog2FilesLimit(const char *file1, const char *file2, int32_t limitBytes,
                                         int32_t levelMask, int32_t mode, int32_t)
{
    Channel &ch = channel();
    if (!ch.open || ch.twoFileSet)
        return;
    try {
        // A null name for either file leaves that file's name empty, so C16_ErrIsModeActive
        // reports the two-file log as off.
        ch.twoFile = TwoFileLog{logName(file1, "fa1", nullptr), logName(file2, "fa2", nullptr), limitBytes,
                                levelMask, mode};
        ch.twoFileSet = true;
    } catch (...) {
    }
}

TAVRO_API TavroBool C16_ErrIsModeActive(int32_t output)
{
    const Channel &ch = channel();
    switch (output) {
    case C16_ERR_LIST: return ch.list.exists;
    // The dialog always counts as active, even while the channel is closed.
    case C16_ERR_DIALOG: return 1;
    case C16_ERR_UNLIM: return !ch.unlimited.file.empty();
    case C16_ERR_TWOFILE: return !ch.twoFile.file1.empty() && !ch.twoFile.file2.empty();
    case C16_ERR_WINMSG: return ch.window.posts();
    default: return 0;
    }
}

TAVRO_API const char *C16_ErrGetLogFileUnlim(void)
{
    static tavro::ResultBuffer<kFileNameLimit> result;
    // The name is read even while the channel is closed.
    return result.set(channel().unlimited.file);
}

namespace tavro::lifecycle {

void closeErrorChannel()
{
    // Goes through C16_ErrClose, so the library's stop gets the same exception guard.
    C16_ErrClose();
}

}  // namespace tavro::lifecycle
