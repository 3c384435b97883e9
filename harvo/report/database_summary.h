// The lines about a program's database folder: the folder, the free space
// of its volume and the number of patients of its patient index. Patient
// data itself is never read: only the index file's header and size.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace harvo {

// The number of patients of the patient index ("_f01p.*bd") in `folder`;
// 0 when there is none, or when it is short, has a broken header, or its
// entries do not fill it exactly.
int patientCount(const std::string &folder);

// The report lines (without the three-blank indent and CR LF) for the
// database folder `folder` (not empty).
std::vector<std::string> databaseLines(const std::string &folder);

}  // namespace harvo
