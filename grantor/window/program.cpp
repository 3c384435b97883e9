/*
 * Picks the language and reads the system code once, then takes one of two paths. If any of the
 * /object:, /action: or /user: switches is present, it runs the access tool without a window and
 * turns the tool's status into an exit code. Otherwise it needs a display, builds the QApplication
 * and shows the main form. In the command-line path a grant runs first, and the listing follows
 * only if the grant succeeds.
 */
#include "window/program.h"

#include "access/tool.h"
#include "window/forms.h"
#include "tool/text.h"

#include "tavrolib/c00_frame.h"
#include "tavrolib/c00_system.h"
#include "tavrolib/c07_language.h"

#include <QApplication>
#include <cstdio>
#include <optional>
#include <string>

namespace grantor {

namespace {

// Writes the text as UTF-8 with a newline and flushes at once, so lines sent to standard output
// and standard error appear in the order they were printed.
void printLine(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

// A switch's value (one pair of enclosing quotes removed); nothing when
// the switch is absent.
std::optional<std::string> switchValue(const char *name)
{
    // The library's result buffer is reused by the next lookup: copy it now.
    const char *value = C00_GetCmdLineParam(name, 3);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// NoUser and BadUser share exit code 3. Failed, and any status not named here, ends as
// kExitToolFailed.
int exitCodeOf(RunStatus status)
{
    switch (status) {
    case RunStatus::Done:
        return kExitDone;
    case RunStatus::NoObject:
        return kExitNoObject;
    case RunStatus::NoUser:
    case RunStatus::BadUser:
        return kExitBadUser;
    case RunStatus::Failed:
        break;
    }
    return kExitToolFailed;
}

}  // namespace

// The chosen language is handed back to the library as its letter, so grantor and the library use
// the same one.
Language chooseLanguage()
{
    Language language = languageFor(C07_GetDefaultJazyk(1));
    C07_SetJazyk(languageLetter(language), 0);
    return language;
}

// A switch counts when it is present, even with an empty value. So a bare /object: still selects
// this mode, and it then fails as a usage error.
bool commandLineMode()
{
    for (const char *name : {"/object:", "/action:", "/user:"})
        if (switchValue(name))
            return true;
    return false;
}

int runCommandLine(Language language, int32_t systemCode)
{
    // The system check comes before the switches are read, so an old system gives exit code 5 even
    // when the switches are also wrong.
    if (systemCode < kLowestSystemCode) {
        printLine(stderr, texts(language).systemTooOld);
        return kExitSystemTooOld;
    }
    const std::optional<std::string> object = switchValue("/object:");
    const std::string action = switchValue("/action:").value_or("");
    const std::optional<std::string> user = switchValue("/user:");
    // An empty /object: names no object: a usage error, as a missing one.
    const bool noObject = !object || QString::fromStdString(*object).trimmed().isEmpty();
    // A missing /action: means info. The comparison is exact, so /action:RW is rejected with exit
    // code 1. The message names the first problem found: no /object:, then a blank one, then the
    // action.
    if (noObject || (!action.empty() && action != "info" && action != "rw" && action != "ro")) {
        tavro::command_line::usageError(kProgram, !object     ? "no /object: given"
                                                  : noObject ? "/object: needs a folder or file"
                                                             : "/action: takes info, rw or ro");
        return kExitUsage;
    }

    AccessTool tool(language, [](const QString &text) { printLine(stderr, text); });
    const QString objectText = tavro::panels::fromLibraryName(*object);
    const QString userText = tavro::panels::fromLibraryName(user.value_or(""));
    // A failed grant returns here with its text and exit code, and no listing runs. After a
    // successful grant its text is not printed, and the listing follows.
    if (action == "rw" || action == "ro") {
        RunResult grant = tool.run(objectText, userText, action == "rw" ? Action::ReadWrite : Action::ReadOnly, false);
        if (grant.status != RunStatus::Done) {
            if (!grant.text.isEmpty())
                printLine(stderr, grant.text);
            return exitCodeOf(grant.status);
        }
    }
    // Reached for info and after a successful grant. The listing text goes to standard output only
    // when the run is Done.
    RunResult listing = tool.run(objectText, userText, Action::List, true);
    if (!listing.text.isEmpty())
        printLine(listing.status == RunStatus::Done ? stdout : stderr, listing.text);
    return exitCodeOf(listing.status);
}

int runWindow(Language language, int32_t systemCode)
{
    if (systemCode < kLowestSystemCode) {
        showPanel(language, texts(language).systemTooOld);
        return kExitSystemTooOld;
    }
    GrantorWindow form(language);
    form.exec();
    return kExitDone;
}

int run(int argc, char **argv)
{
    Language language = chooseLanguage();
    // Read before the mode is chosen, so both modes compare the same code with kLowestSystemCode.
    int32_t systemCode = C00_GetWindowsInfo(1, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    if (commandLineMode())
        return runCommandLine(language, systemCode);
    // Checked before the QApplication is built. The command-line path above needs no display and
    // never creates one.
    if (!tavro::command_line::haveDisplay()) {
        tavro::command_line::noDisplay(kProgram);
        return kExitNoDisplay;
    }
    QApplication application(argc, argv);
    // The menu entry of the window, for docks and task bars.
    QGuiApplication::setDesktopFileName("tavro-grantor");
    return runWindow(language, systemCode);
}

}  // namespace grantor
