// The report's names: "Harvo-YYYY-MM-DD_" + customer + "_(" + login name +
// ")", cleaned for a file name (no separators, colons or points, every
// blank '_', runs of '_' squeezed, none at the end, at most 100
// characters). The work file and the second file lie in the temporary
// folder; the save name is what a user is offered.
#pragma once

#include <string>

namespace harvo {

struct ReportNames {
    std::string report;   // also the HTML title
    std::string save;     // report + ".html" or ".log"
    std::string work;     // temporary folder + report + "_$$$" + extension
    std::string second;   // temporary folder + report + "_$$2" + extension
};

ReportNames makeReportNames(bool html, const std::string &customer, int date, const std::string &userName);

}  // namespace harvo
