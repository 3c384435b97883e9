/*
 * Builds the report's base name from the date, customer and login name, passes it through the
 * library's file-name correction, and derives the save, work and second names from it.
 */
#include "output/file_names.h"

#include "output/layout.h"

#include "tavrolib/c00_text.h"
#include "tavrolib/c11_shell.h"

#include <algorithm>

namespace harvo {

ReportNames makeReportNames(bool html, const std::string &customer, int date, const std::string &userName)
{
    // date is YYYYMMDD: date / 10000 is the year, date / 100 % 100 the month, date % 100 the day.
    std::string name = format("Harvo-%04d-%02d-%02d_", date / 10000, date / 100 % 100, date % 100) + customer;
    if (!userName.empty())
        name += "_(" + userName + ")";
    name.resize(std::min<std::size_t>(name.size(), 260));
    char cleaned[101] = {};
    C00_FileNameCorrection(cleaned, name.c_str(), 0, 100);
    // Blanks, and control characters from a typed name, become '_'.
    for (char &c : cleaned)
        if (c != '\0' && static_cast<unsigned char>(c) <= 32)
            c = '_';
    C00_BezJalovychZnaku(cleaned, '_', 1);
    const std::string report = cleaned;

    const std::string extension = html ? ".html" : ".log";
    const std::string temporary = C11_GetSpecialFolders(C11_FOLDER_TEMPORARY);
    // The temporary folder's text is joined to the name with no separator added.
    return {report, report + extension, temporary + report + "_$$$" + extension,
            temporary + report + "_$$2" + extension};
}

}  // namespace harvo
