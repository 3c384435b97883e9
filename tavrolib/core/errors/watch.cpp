// C16_ErrWatch: one message to every output that takes it.
#include "core/errors/format.h"
#include "core/errors/logs.h"
#include "core/errors/outputs.h"
#include "core/errors/state.h"
#include "core/text/bounds.h"
#include "core/frame/hooks.h"
#include "tavrolib/c16_errors.h"

#include <algorithm>
#include <cstring>

namespace {

using namespace tavro::errors;

// The modes that ask for a time or a date-and-time stamp; any of them in an output's mode or in
// the message's mode makes the clock be read.
constexpr uint32_t kStampBits = C16_ERR_TIME | C16_ERR_DATETIME;
// The unlimited log and the two-file log, which a debug level switches on together.
constexpr uint32_t kBothLogs = C16_ERR_UNLIM | C16_ERR_TWOFILE;

// A debug switch puts every message into both logs, without bit 0x4;
// "/debug2" also gives full stamps. Without one, debug messages are
// dropped: false.
bool applyDebugSwitches(int debugLevel, uint32_t &mode)
{
    if (debugLevel == 0)
        return (mode & C16_ERR_DEBUG) == 0;
    // Any level other than 0 forces both logs; level 1, for example, gets them but no date-time
    // bit, which only level 2 adds.
    mode = (mode | kBothLogs) & ~uint32_t{0x4};
    if (debugLevel == 2)
        mode |= C16_ERR_DATETIME;
    return true;
}

// Whether any output, or the message itself, asks for stamps.
bool stampsWanted(const Channel &ch, uint32_t mode)
{
    // The list's mode counts only while the list exists; the stamps are built once here and shared
    // by all four outputs.
    uint32_t modes = mode | static_cast<uint32_t>(ch.dialog.mode | ch.window.mode | ch.unlimited.mode |
                                                  ch.twoFile.mode | (ch.list.exists ? ch.list.mode : 0));
    return (modes & kStampBits) != 0;
}

void toList(Channel &ch, const Message &m, bool enable, const Stamps &stamps)
{
    if (!ch.list.exists || !takes(m.level, ch.list.mask, enable, m.mode, C16_ERR_LIST))
        return;
    ch.list.lines.push_back(messageText(m, stampFor(stamps, ch.list.mode | m.mode)));
}

void toLogs(Channel &ch, const Message &m, bool enable, const Stamps &stamps)
{
    // The line is built even when no log takes it, because its error flag alone can start an error
    // run.
    bool stamped = ((ch.unlimited.mode | ch.twoFile.mode | m.mode) & kStampBits) != 0;
    LogLine line = logLine(m, stamps, stamped);
    // Nothing in this code clears errorRun, so from the first error line on, every message reaches
    // the logs whatever its level or the masks.
    if (line.error)
        ch.errorRun = true;
    // One decision covers both logs; addLine gets only the channel and the text.
    bool written = ch.errorRun || m.level == C16_LEVEL_ALWAYS ||
                   takes(m.level, ch.unlimited.mask, enable, m.mode, C16_ERR_UNLIM) ||
                   takes(m.level, ch.twoFile.mask, enable, m.mode, C16_ERR_TWOFILE);
    if (written)
        tavro::errors::logs::addLine(ch, line.text);
}

void toDialog(const Channel &ch, const Message &m, bool enable, const Stamps &stamps)
{
    const DialogOutput &dialog = ch.dialog;
    if (!takes(m.level, dialog.mask, enable, m.mode, C16_ERR_DIALOG))
        return;
    using namespace tavro::hooks;
    // The icon index comes from the message level only when the dialog asks for icons; otherwise
    // it is 0.
    showInMessagePanel(PanelRequest{applicationTitle(), messageText(m, stampFor(stamps, dialog.mode | m.mode)),
                                    dialog.button, dialog.icon ? C16_ErrGetPanelIcoIndex(m.level) : 0, dialog.width,
                                    dialog.height});
}

// The newest line goes in front of the history, followed by a CR; the
// oldest part falls off at the end.
void prependToHistory(Channel &ch, std::string_view line)
{
    std::string history(line);
    history += '\r';
    history += ch.history;
    // The result is cut to kHistoryLimit characters, dropping the oldest end; the copy takes one
    // byte more for the terminating NUL, so ch.history must hold kHistoryLimit + 1 bytes.
    history.resize(std::min(history.size(), kHistoryLimit));
    std::memcpy(ch.history, history.c_str(), history.size() + 1);
}

void toWindow(Channel &ch, const Message &m, bool enable, const Stamps &stamps)
{
    const WindowOutput &window = ch.window;
    if (!takes(m.level, window.mask, enable, m.mode, C16_ERR_WINMSG))
        return;
    // The message number is left out when the window's mode has C16_ERR_NO_NUMBER.
    std::string line = messageText(m, stampFor(stamps, window.mode | m.mode), (window.mode & C16_ERR_NO_NUMBER) == 0);
    // Cut to kTextLimit so that the copy, with its NUL, fits currentLine.
    line.resize(std::min(line.size(), kTextLimit));
    std::memcpy(ch.currentLine, line.c_str(), line.size() + 1);
    prependToHistory(ch, line);
    ch.lastLevel = m.level;
    // maxSeverity only grows here, so the indicator keeps the worst severity seen.
    ch.maxSeverity = std::max(ch.maxSeverity, severityIndex(m.level));
    tellIndicator(ch);
}

void watch(int32_t number, const char *text, int32_t level, uint32_t mode, bool enable)
{
    Channel &ch = channel();
    if (!ch.open)
        return;
    // Pending program info is logged before the run starts and before the message is weighed.
    if (ch.infoPending)
        C16_LogProgramInfo(nullptr, nullptr, nullptr);
    // The run is started once, on the first call while the channel is open, even when that message
    // is then dropped.
    if (!ch.runStarted) {
        ch.runStarted = true;
        tavro::errors::logs::startRun(ch);
    }
    if (!applyDebugSwitches(ch.debugLevel, mode))
        return;
    // An odd number only refreshes the indicator.
    if (number & 1) {
        // The text is ignored and only the window's mask decides; no list, log or dialog sees the
        // call.
        if (takes(level, ch.window.mask, enable, mode, C16_ERR_WINMSG)) {
            ch.currentLine[0] = '\0';
            tellIndicator(ch);
        }
        return;
    }
    // At most kTextLimit + 1 characters are looked at, which is enough to tell that a text is too
    // long; such a text is replaced whole by "...".
    std::string_view body = tavro::text::boundedView(text, kTextLimit + 1);
    if (body.size() > kTextLimit)
        body = "...";
    // An empty text with an even number of 0 or more still goes on to the outputs.
    if (body.empty() && number < 0)
        return;
    Message m{number, body, level, mode};
    Stamps stamps = stampsWanted(ch, mode) ? makeStamps(tavro::errors::clock()(), ch.lastDay) : Stamps{};
    // The outputs run in this order, so the indicator is told last, after the logs have the line.
    toList(ch, m, enable, stamps);
    toLogs(ch, m, enable, stamps);
    toDialog(ch, m, enable, stamps);
    toWindow(ch, m, enable, stamps);
}

}  // namespace

// The last argument is unused and only the low bit of enable counts; any exception stops at this
// boundary, and the outputs reached before it stay written.
TAVRO_API void C16_ErrWatch(int32_t number, const char *text, int32_t level, int32_t mode, TavroBool enable, int32_t)
{
    try {
        watch(number, text, level, static_cast<uint32_t>(mode), enable & 1);
    } catch (...) {
    }
}
