// Install marks: one file per installed program in the shared and service
// folders, "@_" + company + "_" + program + ".dax", that tells which
// programs still use the folder.
#pragma once

#include <string>

namespace tavro::pathsys {

// Writes this program's mark into `folder` (with its trailing separator):
// "Install Date: YYYYMMDD/HHMMSS" CR LF, the company, a blank and the
// folder's own name. False when it could not be written.
bool writeInstallMark(const std::string &folder);

// Deletes this program's mark in `folder`; false when it stays.
bool removeInstallMark(const std::string &folder);

// Whether `folder` holds the mark of another program.
bool holdsOtherInstallMarks(const std::string &folder);

}  // namespace tavro::pathsys
