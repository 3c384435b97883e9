// The whole report of a computer and of the suite's programs on it, in one
// pass: header, contact block, computer block, drives, ports, printers,
// application list, invalid folders, full application sections, control
// files, autorun files and registry entries, windows, and on request the
// system-information export (report/system_info.h). The finished file is
// UTF-16 little-endian with a byte-order mark, or UTF-8 when the settings
// ask for it.
//
// What the report holds about patients is their number per database; no
// patient data. Service logs lose their personal data unless the caller
// says otherwise.
#pragma once

#include "output/file_names.h"
#include "report/computer.h"
#include "report/file_append.h"
#include "report/machine_files.h"
#include "report/ports.h"

#include <functional>
#include <optional>
#include <string>

namespace harvo {

struct ContactFields {
    std::string customer;
    std::string customerContact;
    std::string worker;
    std::string workerContact;
    std::string comment;
};

struct ReportSettings {
    bool html = true;
    TextForm form = TextForm::Utf16;
    ContactFields contact;
    LogRules logRules;
    SystemRoots roots;
    std::optional<ScreenFacts> screen;
    PrinterList printers;
    bool systemInformation = false;  // add the system-information export
    // Called with the progress in percent (0 to 100, 101 when finished).
    std::function<void(int)> progress;
    // Asked between the report's parts and between two programs' sections;
    // true ends the build unfinished.
    std::function<bool()> stopped;
};

// Builds the report into `workFile`; false when the file could not be
// written or the build was stopped (the work file is then unfinished).
// Widget-free: it may run on a thread of its own while no other thread
// calls the library's functions it uses (their results live in one buffer
// per function; the path system is switched to each program in turn).
bool buildReport(const ReportSettings &settings, const std::string &workFile, const std::string &title);

}  // namespace harvo
