/*
 * Builds the whole report into one ReportWriter opened on the work file, in a fixed order, each
 * part writing its own separator, heading and lines. buildReport copies the settings so it can put
 * a no-op in place of an absent progress callback, reports progress between parts and checks the
 * stop callback after the hardware parts, the application sections and the windows. The page and
 * preformatted codes opened by writeHeader are closed by writeEnd, after the text has been turned
 * wide and before the last flush.
 */
#include "report/builder.h"

#include "output/layout.h"
#include "output/writer.h"
#include "report/app_folders.h"
#include "report/app_section.h"
#include "report/autorun.h"
#include "report/drives.h"
#include "report/system_info.h"
#include "report/window_list.h"

#include "tavrolib/c00_files.h"
#include "tavrolib/c00_frame.h"
#include "tavrolib/c00_time.h"
#include "tavrolib/c04_paths.h"
#include "tavrolib/c11_shell.h"

namespace harvo {

namespace {

constexpr const char *kOwnProgram = "harvo";

void writeHeader(ReportWriter &writer)
{
    writer.code(kPageHead);
    writer.text(format("%s %s%s", "TAVRO Service Data Collector",
                       C00_FileVersionStr(nullptr, 1, nullptr, nullptr, nullptr), kCrLf));
    const char *now = C00_GetCurrentTime(nullptr, 1, 4);
    // A null time from the library prints an empty date instead of failing.
    writer.text(format("Current date: %s%s", now ? now : "", kCrLf));
    writer.separator();
    writer.flush();
    writer.code(kPreOn);
}

void writeContact(ReportWriter &writer, const ContactFields &contact)
{
    const std::pair<const char *, const std::string *> fields[] = {
        {"Customer:               ", &contact.customer},
        {"Customer contact:       ", &contact.customerContact},
        {"Service worker:         ", &contact.worker},
        {"Service worker contact: ", &contact.workerContact},
    };
    // Empty fields get no line at all; the padded labels make every value start in the same
    // column.
    for (const auto &[label, value] : fields) {
        if (value->empty())
            continue;
        writer.bold(label);
        writer.text(*value + kCrLf);
    }
    writer.flush();
    if (!contact.comment.empty()) {
        writer.text(dotLine() + contact.comment + kCrLf);
        writer.flush();
    }
    writer.separator();
}

void writeApplications(ReportWriter &writer, const FolderLists &lists, const ReportSettings &settings)
{
    // One ApplicationSections object serves all three passes below, and each pass walks the same
    // folders with the same indices.
    ApplicationSections sections(writer, lists.registered, settings.logRules);
    const auto &folders = lists.applications;
    const int count = static_cast<int>(folders.size());

    settings.progress(30);
    writer.bold("Application List");
    writer.text(std::string(kCrLf) + kCrLf);
    for (int i = 0; i < count; ++i)
        sections.write(i, folders[static_cast<std::size_t>(i)], SectionMode::List);
    writer.separator();

    settings.progress(32);
    writer.font(0);
    writer.bold("Invalid Folders");
    writer.text(std::string(kCrLf) + kCrLf);
    for (int i = 0; i < count; ++i)
        sections.write(i, folders[static_cast<std::size_t>(i)], SectionMode::Invalid);
    writer.separator();

    int progress = 32;
    // The full sections share the range from 32 to 95: with 7 folders the step is 9, so progress
    // reads 32, 41, ... 86 and ends at 95; with no folders the step is 0 and nothing is divided by
    // zero.
    const int step = count > 0 ? (95 - progress) / count : 0;
    sections.resetPalette();
    for (int i = 0; i < count; ++i) {
        // The programs' sections take most of the report's time: a stop is
        // taken between two of them.
        if (settings.stopped && settings.stopped())
            break;
        settings.progress(progress);
        progress += step;
        // A separator follows only those sections for which write returns true.
        if (sections.write(i, folders[static_cast<std::size_t>(i)], SectionMode::Full))
            writer.separator();
    }
    writer.font(0);
    writer.separator();
    writer.flush();
    settings.progress(progress);
    // The sections set the path system to each program in turn; the
    // collector's own files are its own again.
    C04_PS_InitPathSystem("TAVRO", kOwnProgram, 0, nullptr);
}

void writeControlFiles(ReportWriter &writer)
{
    writer.separator();
    writer.bold("CONTROL FILES ");
    writer.text(kCrLf);
    writer.flush();
    const std::string root = C11_GetSpecialFolders(C11_FOLDER_SYSTEM_ROOT);
    for (const char *mask : {"autoexec.*", "config.*"}) {
        const std::string pattern = root + mask;
        // 261 bytes with a limit of 260 keep room for the terminating zero.
        char file[261] = {};
        // Indices count up from 0 for each mask while the library's result stays above the index
        // asked for; the first result at or below it ends that mask.
        for (int32_t index = 0; C00_GetFileNameFromMask(pattern.c_str(), file, 260, index) > index; ++index)
            appendFileToReport(writer, file, "", AppendMode::Plain, {});
    }
}

void writeWindows(ReportWriter &writer)
{
    writer.separator();
    writer.bold("Windows of Current Applications");
    writer.text(kCrLf);
    writer.flush();
    writer.text(dashLine());
    writer.flush();
    writeWindowList(writer, windowEntries());
}

// The export behind its heading, written as UTF-16 (or UTF-8) so that every
// character of the system's sources survives; the work file is in its
// final form from here on.
bool writeSystemInformation(ReportWriter &writer, const SystemRoots &roots)
{
    writer.separator();
    writer.separator();
    writer.font(0x7F7F7F);
    writer.raw("<FONT SIZE=\"+2\">");
    writer.bold("System Information Report");
    writer.text(kCrLf);
    writer.raw("</FONT>");
    writer.text(std::string(97, '=') + kCrLf);
    // The work file is converted before the system text is written; a failed conversion ends the
    // build as unfinished.
    if (!writer.toWide())
        return false;
    const std::string suiteFolder = std::string(C11_GetSpecialFolders(C11_FOLDER_PROGRAM_FILES)) + "TAVRO/";
    return writer.writeSystemText(systemInformation(roots, suiteFolder));
}

void writeEnd(ReportWriter &writer)
{
    writer.font(0);
    writer.separator();
    writer.code(kPreOff);
    writer.code(kPageEnd);
}

}  // namespace

bool buildReport(const ReportSettings &givenSettings, const std::string &workFile, const std::string &title)
{
    // The copy lets an absent progress callback be replaced by a no-op, so later calls need no
    // null check; stopped likewise treats an absent callback as never stopping.
    ReportSettings settings = givenSettings;
    if (!settings.progress)
        settings.progress = [](int) {};
    const auto stopped = [&settings] { return settings.stopped && settings.stopped(); };
    settings.progress(0);
    // The folder lists are built before the writer opens and are used only by the application
    // passes.
    const FolderLists lists = buildApplicationFolderList();
    {
        // The writer lives only in this block; each early return leaves the work file unfinished,
        // and 101 is reported only after the block has ended.
        ReportWriter writer(settings.html, workFile, title, settings.form);
        writeHeader(writer);
        writeContact(writer, settings.contact);
        writeComputerBlock(writer, collectComputerFacts(settings.roots, settings.screen));

        settings.progress(10);
        writeDrives(writer, collectDrives());
        settings.progress(15);
        writeSerialPorts(writer, collectSerialPorts(settings.roots));
        settings.progress(20);
        writeParallelPorts(writer, parallelPorts(settings.roots));
        settings.progress(25);
        writePrinters(writer, settings.printers);
        writer.separator();
        if (stopped())
            return false;

        writeApplications(writer, lists, settings);
        if (stopped())
            return false;
        writeControlFiles(writer);
        writeAutorunFiles(writer);
        settings.progress(96);
        writeAutorunRegistry(writer);
        writeWindows(writer);
        settings.progress(97);
        writer.separator();
        if (stopped())
            return false;
        if (settings.systemInformation) {
            settings.progress(95);
            if (!writeSystemInformation(writer, settings.roots))
                return false;
        }
        // The report is turned wide here in every case; with the export the same call was already
        // made inside writeSystemInformation.
        if (!writer.toWide())
            return false;
        writeEnd(writer);
        if (!writer.flush())
            return false;
    }
    settings.progress(101);
    return true;
}

}  // namespace harvo
