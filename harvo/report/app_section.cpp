/*
 * Writes one application folder's part of the report through a shared ReportWriter. write()
 * filters out data folders and folders that are empty or missing, then hands each ".mls"
 * description file to writeProgram(), or the whole folder to writeFolderOnly() when there is no
 * such file. writeProgram() writes the heading and summary lines; in full mode, writeFiles() then
 * copies in the settings files, ergometry protocols and service logs with appendFileToReport() and
 * ends with the folder listing. palette_ carries the heading colour from one program or folder to
 * the next, across calls, until resetPalette().
 */
#include "report/app_section.h"

#include "output/layout.h"
#include "report/app_folders.h"
#include "report/database_summary.h"
#include "report/file_list.h"
#include "report/installation.h"
#include "report/machine_files.h"

#include "tavrolib/c00_files.h"
#include "tavrolib/c00_frame.h"
#include "tavrolib/c04_paths.h"
#include "tavrolib/c15_ini.h"
#include "tool/settings.h"

#include <strings.h>

namespace harvo {

namespace {

// Data folders of the recording programs: never program folders.
constexpr const char *kDataFolderNames[] = {"QdData", "QdvData"};

// The installer and the suite's service tools are not listed as programs.
constexpr const char *kServiceTools[] = {"setup", "harvo", "grantor", "tavroinfo", "tavrozone", "dbcheck", "scramble"};

template <std::size_t N>
bool namedIn(const char *const (&names)[N], const std::string &name)
{
    for (const char *candidate : names)
        if (strcasecmp(candidate, name.c_str()) == 0)
            return true;
    return false;
}

std::string lastName(const std::string &folder)
{
    return C00_GetFileFolderFromPath(folder.c_str(), nullptr, -1);
}

// The files of `mask` (files only), in name order.
std::vector<std::string> filesOf(const std::string &mask)
{
    std::vector<std::string> files;
    char found[261] = {};
    // Enumeration runs while the call returns a value above index.
    for (int32_t index = 0; C00_GetFileNameFromMask(mask.c_str(), found, 260, index) > index; ++index)
        files.emplace_back(found);
    return files;
}

std::string firstFile(const std::string &mask)
{
    const std::vector<std::string> files = filesOf(mask);
    return files.empty() ? std::string() : files.front();
}

std::string pathSystemFile(int32_t kind, const char *extension = nullptr)
{
    // A null result from the path system becomes an empty string, which callers treat as no file.
    const char *file = C04_PS_GetFolderFile(kind, 1, 0, nullptr, nullptr, extension);
    return file ? file : "";
}

std::string pathSystemFolder(int32_t kind)
{
    const char *folder = C04_PS_GetFolderFile(kind, 0, 0, nullptr, nullptr, nullptr);
    return folder ? folder : "";
}

bool hasVersion(const std::string &executable)
{
    uint32_t value = 0;
    // Only the literal answer "1" counts as having version information.
    return std::string(C00_FileVersion(executable.c_str(), 1, nullptr, &value)) == "1";
}

std::string versionString(const std::string &executable, const char *name)
{
    uint32_t count = 0;
    return oneLine(C00_FileVersion(executable.c_str(), 120, name, &count));
}

std::string iniText(TavroIni &ini, const char *section, const char *key)
{
    char value[1101] = {};
    C15_IniReadWrite(&ini, section, key, value, TAVRO_INI_TEXT + 1100, 0, nullptr);
    return value;
}

std::string versionLine(const std::string &folder, const std::string &name, const std::string &executable)
{
    std::string line;
    const std::string versionFile = folder + name + "@.ver";
    if (C00_IsFile(versionFile.c_str())) {
        TavroIni ini = nullptr;
        C15_IniOpen(&ini, versionFile.c_str());
        // The line reads "   v / d  r", taken from the Info section of the folder's name@.ver
        // file; the executable's file version in parentheses follows when it has one.
        line = "   " + oneLine(iniText(ini, "Info", "v")) + " / " + oneLine(iniText(ini, "Info", "d")) + "  " +
               oneLine(iniText(ini, "Info", "r"));
        C15_IniClose(&ini);
    }
    if (hasVersion(executable))
        line += std::string("   (") + C00_FileVersionStr(executable.c_str(), 0, nullptr, nullptr, nullptr) + ")";
    return line;
}

std::string installationLine(const std::string &folder)
{
    // A known installation period takes the place of the folder's own date and time.
    if (const auto period = installationPeriod(folder))
        return "Installation/update:     " + *period;
    const int32_t date = C00_GetFileParameters(folder.c_str(), 13, nullptr, nullptr);
    const int32_t time = C00_GetFileParameters(folder.c_str(), 14, nullptr, nullptr);
    return "Installation:            " + (date > 0 ? dateMinutes(date, time < 0 ? 0 : time) : std::string("???"));
}

// The program's executable: its name in the folder (this system's programs
// carry no extension), else the name with ".exe".
std::string executableOf(const std::string &folder, const std::string &name)
{
    const std::string plain = folder + name;
    return C00_IsFile(plain.c_str()) ? plain : plain + ".exe";
}

}  // namespace

ApplicationSections::ApplicationSections(ReportWriter &writer, std::vector<std::string> registered, LogRules rules)
    : writer_(writer), registered_(std::move(registered)), rules_(rules)
{
}

uint32_t ApplicationSections::nextColour()
{
    const uint32_t colour = kHeadingPalette[palette_];
    // Wraps after the eighth entry: with palette_ at 7, the last colour is returned and palette_
    // goes back to 0.
    palette_ = (palette_ + 1) % 8;
    return colour;
}

bool ApplicationSections::write(int index, const std::string &folder, SectionMode mode)
{
    // Data folders are skipped in every mode, without a line.
    if (namedIn(kDataFolderNames, lastName(folder)))
        return false;
    const bool exists = C00_IsFolder(folder.c_str());
    // In invalid mode only, a missing folder is reported as a registry pointer and an existing
    // empty one as an empty folder; every mode returns false here.
    if (!exists || C00_JePrazdno(folder.c_str())) {
        if (mode == SectionMode::Invalid)
            writer_.text(std::string("   ") + (exists ? "- Empty folder:        " : "- Registry pointer to: ") +
                         oneLine(folder) + kCrLf);
        return false;
    }
    // Invalid mode lists only unusable folders, so a usable folder writes nothing in that mode.
    if (mode == SectionMode::Invalid)
        return false;
    const std::vector<std::string> descriptions = filesOf(folder + "*.mls");
    bool found = false;
    for (std::size_t i = 0; i < descriptions.size(); ++i)
        found = writeProgram(index, static_cast<int>(i), folder, descriptions[i], mode) || found;
    if (descriptions.empty())
        writeFolderOnly(index, folder, mode);
    return found;
}

bool ApplicationSections::writeProgram(int index, int number, const std::string &folder,
                                       const std::string &descriptionFile, SectionMode mode)
{
    const std::string name = C00_ZjistiCestuJmeno(descriptionFile.c_str(), 1, nullptr, -1);
    const std::string executable = executableOf(folder, name);
    // Service tools and programs whose executable is missing are left out and count as
    // unversioned.
    if (namedIn(kServiceTools, name) || !C00_IsFile(executable.c_str()))
        return false;

    const bool versioned = hasVersion(executable);
    std::string heading;
    // Versioned programs take the executable's FileDescription, then the first line of
    // version.txt, then the name; other programs show the description file's path.
    if (versioned) {
        heading = versionString(executable, "FileDescription");
        if (heading.empty())
            heading = firstLineOf(folder + "version.txt");
        if (heading.empty())
            heading = oneLine(name);
    } else {
        heading = oneLine(descriptionFile);
    }
    // The current colour is used, but only versioned programs advance the palette, so an
    // unversioned program shares its colour with the next heading.
    writer_.font(kHeadingPalette[palette_]);
    if (versioned)
        nextColour();

    // Folder index 5 with description 2 gives "lbl005a2"; list lines link to this anchor and full
    // sections define it.
    const std::string label = format("lbl%03da%d", index, number);
    if (mode == SectionMode::List) {
        writer_.text(" ");
        writer_.raw("<A HREF=\"#" + label + "\">");
    } else {
        writer_.separator();
        // The anchor is written with pre closed, and pre is reopened after it.
        writer_.code(kPreOff);
        writer_.raw("<A NAME=\"" + label + "\"></A>");
        writer_.code(kPreOn);
        writer_.raw("<FONT SIZE=\"+2\">");
    }
    // This comes before writeSettings and writeFiles, whose path-system lookups follow it.
    C04_PS_InitPathSystem("TAVRO", name.c_str(), 0, nullptr);
    writer_.bold(heading);
    writer_.raw(mode == SectionMode::List ? "</A>" : "</FONT>");
    writer_.text(kCrLf);
    writer_.text(versionLine(folder, name, executable) + kCrLf);
    writer_.text("   " + installationLine(folder) + kCrLf);
    writer_.text("   " + oneLine(executable) + kCrLf);
    writeSettings(folder, name);
    // The warning is written when no registry exepath folder equals this folder, ignoring case.
    if (!holdsFolder(registered_, folder))
        writer_.text(std::string("   # Program has no valid item in registry!") + kCrLf);
    writer_.flush();
    if (mode == SectionMode::Full)
        writeFiles(folder, name);
    return versioned;
}

void ApplicationSections::writeSettings(const std::string &folder, const std::string &name)
{
    // The path system's user settings file is used when it exists, otherwise name.ini in the
    // program folder; with neither, nothing is written.
    std::string settings = pathSystemFile(9);
    if (settings.empty() || !C00_IsFile(settings.c_str()))
        settings = folder + name + ".ini";
    if (!C00_IsFile(settings.c_str()))
        return;
    TavroIni ini = nullptr;
    if (!C15_IniOpen(&ini, settings.c_str()))
        return;
    std::string database = iniText(ini, "GENERAL", "Db00Path");
    // Without a folder of the user's own, the practice's from the site settings.
    if (database.empty())
        database = tavro::ini::siteValue("GENERAL", "Db00Path").value_or(std::string());
    const std::string user = iniText(ini, "GENERAL", "UName");
    const std::string company = iniText(ini, "GENERAL", "UCompany");
    // The file is closed before any line is written, and only non-empty values produce lines.
    C15_IniClose(&ini);
    if (!database.empty())
        for (const std::string &line : databaseLines(database))
            writer_.text("   " + line + kCrLf);
    if (!user.empty())
        writer_.text("   User:                    " + oneLine(user) + kCrLf);
    if (!company.empty())
        writer_.text("   User company:            " + oneLine(company) + kCrLf);
}

void ApplicationSections::writeFiles(const std::string &folder, const std::string &name)
{
    writer_.text(dashLine());
    struct Item {
        std::string file;
        std::string heading;
    };
    const std::string userIni = pathSystemFile(9);
    const std::string userDfx = pathSystemFile(7);
    const bool userIniExists = C00_IsFile(userIni.c_str());
    const bool userDfxExists = C00_IsFile(userDfx.c_str());
    // Each user file falls back to the program folder's name.ini or name.dfx, and its heading then
    // says so.
    const Item items[] = {
        {pathSystemFile(8), "Global Configuration Template"},
        {userIniExists ? userIni : folder + name + ".ini",
         userIniExists ? "User Configuration" : "User Configuration - Application Path"},
        {pathSystemFile(12, "ini"), "User Configuration - Virtual Store"},
        {pathSystemFile(10), "Hardware Dependent Configuration"},
        {pathSystemFile(6), "Global DFX Template"},
        {userDfxExists ? userDfx : folder + name + ".dfx", userDfxExists ? "User DFX" : "User DFX - Application Path"},
    };
    for (const Item &item : items) {
        // Entries with no path, or whose file does not exist, are skipped without a heading.
        if (item.file.empty() || !C00_IsFile(item.file.c_str()))
            continue;
        writer_.flush();
        appendFileToReport(writer_, item.file, item.heading, AppendMode::Plain, rules_);
    }
    // Protocols come from the path system's folder and then from the program folder; service logs
    // then come from the program folder, the global place and the current user's place.
    writeProtocols(pathSystemFolder(7));
    writeProtocols(folder);
    writeServiceLogs(folder, "Service Log Files - Application Path");
    writeServiceLogs(pathSystemFolder(4), "Service Log Files - Global");
    writeServiceLogs(pathSystemFolder(5), "Service Log Files - Current User");
    writer_.flush();
    writer_.text(dashLine());
    writeFileList(writer_, folder, true);
}

void ApplicationSections::writeProtocols(const std::string &folder)
{
    if (folder.empty())
        return;
    // The heading appears only when at least one ".epf" file exists.
    const std::vector<std::string> protocols = filesOf(folder + "*.epf");
    if (protocols.empty())
        return;
    writer_.text(dashLine());
    writer_.bold("Ergometry Protocol Files");
    writer_.text(kCrLf);
    for (const std::string &file : protocols) {
        writer_.flush();
        appendFileToReport(writer_, file, "", AppendMode::Plain, rules_);
    }
}

void ApplicationSections::writeServiceLogs(const std::string &place, const std::string &heading)
{
    if (place.empty())
        return;
    // Only the first file by name of each extension is copied.
    std::string first = firstFile(place + "*.fa1");
    std::string second = firstFile(place + "*.fa2");
    // The older log goes first; equal times count the ".fa1" as older.
    if (!first.empty() && !second.empty() && C00_CompareFileWriteTime(first.c_str(), second.c_str()) > 0)
        std::swap(first, second);
    for (const std::string &log : {first, second}) {
        if (log.empty())
            continue;
        writer_.flush();
        appendFileToReport(writer_, log, heading, AppendMode::ServiceLog, rules_);
    }
}

void ApplicationSections::writeFolderOnly(int index, const std::string &folder, SectionMode mode)
{
    // A folder heading always advances the palette.
    writer_.font(nextColour());
    const std::string label = format("#lbl%03db0", index);
    const std::string name = oneLine(lastName(folder));
    // List mode writes a linked name and the folder path; full mode writes the anchored heading,
    // the folder listing and the folder's install.log.
    if (mode == SectionMode::List) {
        writer_.text(" ");
        writer_.raw("<A HREF=\"#" + label + "\">");
        writer_.bold(name);
        writer_.raw("</A>");
        writer_.text(std::string(kCrLf) + "   " + oneLine(folder) + kCrLf);
        return;
    }
    writer_.separator();
    writer_.raw("<A NAME=\"" + label + "\"></A><FONT SIZE=\"+2\">");
    writer_.bold(name);
    writer_.raw("</FONT>");
    writer_.text(kCrLf);
    writeFileList(writer_, folder, true);
    writer_.flush();
    appendFileToReport(writer_, folder + "install.log", "", AppendMode::Plain, rules_);
}

}  // namespace harvo
