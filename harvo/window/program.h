// harvo's start after the library: the window, with the switches "/u:",
// "/w:" (the customer field), "/lng:" (the language letter), "/ce" (contact
// fields not required) and "/pd" (ask about personal data before each
// report). Without a window it collects a report straight into a file, for
// scripts and remote service work:
//
//   harvo /out:FILE [/u:CUSTOMER] [/w:WORKPLACE] [/keeppd] [/utf8]
//
// FILE ending in ".log" or ".txt" gets plain text, any other name HTML.
// "/u:" and "/w:" fill the customer field as the window does ("/w:" after
// " / "). Personal data are removed from service logs unless "/keeppd" is
// given. The report ends with the system-information export. The path of
// the finished report goes to standard output.
#pragma once

#include "report/builder.h"

#include "command_line.h"

#include <string>

namespace harvo {

enum ExitCode : int {
    kExitDone = 0,
    kExitUsage = 1,        // "/out:" without a file
    kExitNotWritten = 2,   // also an unknown option (the suite's usage error)
    kExitNoDisplay = 1,    // the window without a display
    kExitNoTexts = 3,      // the window without its text table
};

inline const tavro::command_line::Program kProgram{
    "harvo",
    "Usage: harvo [/u:CUSTOMER] [/w:WORKPLACE] [/lng:C|E] [/ce] [/pd] [/utf8]\n"
    "       harvo /out:FILE [/u:CUSTOMER] [/w:WORKPLACE] [/keeppd] [/utf8]\n"
    "Collects a report of the computer and of the suite's installed programs for\n"
    "customer service: in the window, or with /out: straight into FILE (plain text\n"
    "for .log and .txt, else HTML; UTF-16, or UTF-8 with /utf8; no display needed).\n"
    "\n"
    "  /out:FILE          collect the report into FILE without a window\n"
    "  /u:CUSTOMER        the customer\n"
    "  /w:WORKPLACE       the workplace, after the customer\n"
    "  /keeppd            keep personal data in service logs\n"
    "  /utf8              write the report in UTF-8 instead of UTF-16\n"
    "  /lng:C|E           the window's language\n"
    "  /ce                contact fields not required\n"
    "  /pd                ask about personal data before each report\n"
    "  -h, --help         show this help and exit\n"
    "      --version      show the version and exit\n"};

// The customer field from "/u:" and "/w:".
std::string customerFromCommandLine();

// The report's text form: UTF-8 with "/utf8" or when the setting
// SOFTWARE\TAVRO\harvo "ReportUtf8" of the registry store (the user's, else
// the machine's) is 1; UTF-16 otherwise.
TextForm textForm();

// The one-byte mask of scrambled service logs: the machine setting
// SOFTWARE\TAVRO\harvo "LogMask" of the registry store, else the default.
uint8_t logMask();

// Collects a report to `outFile` (a QCoreApplication exists); an exit code.
int collectToFile(const std::string &outFile);

// Everything between the library's start and stop.
int run(int argc, char **argv);

}  // namespace harvo
