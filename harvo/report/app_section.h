// One application folder in the report, in one of three modes:
//  - list: a line per program (described by a ".mls" file) with its
//    heading, version, installation time, executable, settings summary and
//    database summary, linked to its full section;
//  - invalid: a line for a folder that is empty or gone;
//  - full: the list lines, then the program's settings files, ergometry
//    protocols and service logs copied in, and the folder's listing.
// A folder without programs is shown by its own name. Headings take the
// colours of the palette in turn.
#pragma once

#include "output/writer.h"
#include "report/file_append.h"

#include <cstdint>
#include <string>
#include <vector>

namespace harvo {

inline constexpr uint32_t kHeadingPalette[8] = {0xB0B011, 0x0048B0, 0x00B080, 0xB000A0,
                                                0x005170, 0xB08000, 0x30B030, 0x5020B0};

enum class SectionMode { List, Invalid, Full };

class ApplicationSections {
public:
    ApplicationSections(ReportWriter &writer, std::vector<std::string> registered, LogRules rules);

    // Starts the colours again at the first one.
    void resetPalette() { palette_ = 0; }

    // Writes folder number `index`; true when a program with version
    // information was written.
    bool write(int index, const std::string &folder, SectionMode mode);

private:
    bool writeProgram(int index, int number, const std::string &folder, const std::string &descriptionFile,
                      SectionMode mode);
    void writeSettings(const std::string &folder, const std::string &name);
    void writeFiles(const std::string &folder, const std::string &name);
    void writeServiceLogs(const std::string &place, const std::string &heading);
    void writeProtocols(const std::string &folder);
    void writeFolderOnly(int index, const std::string &folder, SectionMode mode);
    uint32_t nextColour();

    ReportWriter &writer_;
    std::vector<std::string> registered_;
    LogRules rules_;
    int palette_ = 0;
};

}  // namespace harvo
