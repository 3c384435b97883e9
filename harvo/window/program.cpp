/*
 * Starts harvo in one of two ways, chosen by the command line. With "/out:" it builds a report
 * straight into a file under a console-only QCoreApplication. Otherwise it opens the collector
 * window under a QApplication, after loading the text table for the chosen language. A headless
 * report takes its settings from switches and from the registry store: the text form from "/utf8"
 * or "ReportUtf8", and the log mask from "LogMask". The report is built in a work file named by
 * makeReportNames and then copied to the requested file. The work file is deleted whether or not
 * the copy succeeded.
 */
#include "window/program.h"

#include "output/file_names.h"
#include "report/printers.h"
#include "report/service_log.h"
#include "window/form.h"
#include "tool/system.h"
#include "tool/text.h"

#include "tavrolib/c00_files.h"
#include "tavrolib/c00_frame.h"
#include "tavrolib/c00_time.h"
#include "tavrolib/c04_paths.h"
#include "tavrolib/c10_panels.h"
#include "tavrolib/c16_errors.h"
#include "tavrolib/c17_registry.h"

#include <QApplication>
#include <cstdio>
#include <optional>

namespace harvo {

namespace {

// A null result from the library becomes nullopt. Any other result, even an empty one, counts as a
// present switch, and run relies on this to reject "/out:" given without a file.
std::optional<std::string> switchValue(const char *name)
{
    // The library's result buffer is reused by the next lookup: copy it now.
    const char *value = C00_GetCmdLineParam(name, 3);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// Uses the library's extension test. In collectToFile, "notes.txt" gives plain text, while
// "notes.html" or a name without an extension gives HTML.
bool plainTextName(const std::string &file)
{
    return C00_TestExtension(file.c_str(), "log") || C00_TestExtension(file.c_str(), "txt");
}

}  // namespace

std::string customerFromCommandLine()
{
    const std::string customer = switchValue("/u:").value_or("");
    const std::string workplace = switchValue("/w:").value_or("");
    // When either part is missing, the other is returned alone, without the separator. "/u:Clinic"
    // alone gives "Clinic", both switches give "Clinic / Desk 2", and neither gives an empty
    // string.
    if (customer.empty() || workplace.empty())
        return customer + workplace;
    return customer + " / " + workplace;
}

TextForm textForm()
{
    // The switch wins over the registry. The user's store is read before the machine's, and the
    // first store that holds the value decides, so a user's 0 overrides a machine's 1. Any stored
    // value other than 1 means UTF-16.
    if (switchValue("/utf8"))
        return TextForm::Utf8;
    for (TavroRegRoot root : {TAVRO_HKEY_CURRENT_USER, TAVRO_HKEY_LOCAL_MACHINE}) {
        TavroBool found = 0;
        const uint32_t value = C17_GetRegistryItemDWord(root, "SOFTWARE\\TAVRO\\harvo", "ReportUtf8", &found);
        if (found)
            return value == 1 ? TextForm::Utf8 : TextForm::Utf16;
    }
    return TextForm::Utf16;
}

uint8_t logMask()
{
    TavroBool found = 0;
    const uint32_t mask = C17_GetRegistryItemDWord(TAVRO_HKEY_LOCAL_MACHINE, "SOFTWARE\\TAVRO\\harvo", "LogMask", &found);
    // Only the low byte of the stored value is kept: a stored 0x1FF becomes the mask 0xFF.
    return found ? static_cast<uint8_t>(mask) : kDefaultLogMask;
}

int collectToFile(const std::string &outFile)
{
    ReportSettings settings;
    settings.html = !plainTextName(outFile);
    settings.form = textForm();
    settings.contact.customer = customerFromCommandLine();
    // Personal data are stripped from service logs unless "/keeppd" is present, and the logs are
    // unscrambled with the mask that logMask reads.
    settings.logRules = {logMask(), !switchValue("/keeppd")};
    settings.systemInformation = true;
    settings.printers = systemPrinters();
    // The names depend on the HTML choice, the customer text, the current date and the login name.
    // buildReport receives both names, and the work name is the file that gets copied afterwards.
    const ReportNames names = makeReportNames(settings.html, settings.contact.customer, C00_CurrentDate(),
                                              tavro::platform::loginName());
    const bool built = buildReport(settings, names.work, names.report);
    // The copy runs only after a successful build, and a copy result above zero counts as success.
    const bool copied = built && C00_FileCopyOrMove(names.work.c_str(), outFile.c_str(), 0, 1, 1, 0, 0, 0) > 0;
    // Deletion of the work file is attempted on every path, after success and after failure alike.
    C00_DeleteFiles(names.work.c_str(), C00_DELETE_FILES, nullptr);
    if (!copied) {
        std::fprintf(stderr, "harvo: the report could not be written to %s\n", tavro::platform::onSystem(outFile).c_str());
        return kExitNotWritten;
    }
    // On success only the path goes to standard output, so a script can read it. Failures go to
    // standard error with kExitNotWritten.
    std::printf("%s\n", tavro::platform::onSystem(outFile).c_str());
    return kExitDone;
}

int run(int argc, char **argv)
{
    // The file mode is decided first and needs no display. collectToFile expects a
    // QCoreApplication to exist, and this one lives until collectToFile returns.
    if (const std::optional<std::string> outFile = switchValue("/out:")) {
        if (outFile->empty()) {
            tavro::command_line::usageError(kProgram, "/out: needs a FILE");
            return kExitUsage;
        }
        QCoreApplication application(argc, argv);
        return collectToFile(*outFile);
    }
    // The window needs a display, so this is checked before QApplication is constructed.
    if (!tavro::command_line::haveDisplay()) {
        tavro::command_line::noDisplay(kProgram);
        return kExitNoDisplay;
    }
    QApplication application(argc, argv);
    // The menu entry of the window, for docks and task bars.
    QGuiApplication::setDesktopFileName("tavro-harvo");
    const FormOptions options = formOptionsFromCommandLine();
    // The language is applied before the window is built, so the window reads its texts from the
    // freshly loaded table.
    if (!useLanguage(options.language)) {
        // Without its texts the window has nothing to say; this message
        // cannot come from the table it is about.
        const std::string message = "harvo cannot start: its text table " +
                                    std::string(C04_GetApplicationFileName("mls", 0)) +
                                    " is missing beside the program and in its data folder.";
        std::fprintf(stderr, "%s\n", message.c_str());
        C16_ErrWatch(0, message.c_str(), C16_LEVEL_SERIOUS, 0, 1, 1);
        // Because the window itself cannot appear, the same message goes to standard error, to the
        // library's error log and to a library panel.
        C10_UserPanel(0, -1000, -1000, 450, 150, "harvo", message.c_str(), "OK", nullptr, nullptr, nullptr, -1, 1, 1);
        return kExitNoTexts;
    }
    CollectorWindow form(options);
    // exec blocks until the window closes. Its result is not used, so this path always ends with
    // kExitDone.
    form.exec();
    return kExitDone;
}

}  // namespace harvo
