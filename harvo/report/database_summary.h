// The lines about a program's database folder: the folder, the free space
// of its volume and the number of patients of its patient index. Patient
// data itself is never read: only the index file's header and size.
//
// The count is (file size - header size) / entry length. Bytes after the
// last whole entry (an entry cut short) do not hide the patients before
// them: the line gives the count and says that the index is damaged at its
// end.
#pragma once

#include <string>
#include <vector>

namespace harvo {

struct PatientCount {
    int patients = 0;
    bool damagedEnd = false;  // a partial entry follows the last whole one
};

// The patient index ("_f01p.*bd") in `folder`, counted. No patients when
// there is none, when it is shorter than its header or when the header is
// not an index header (wrong mark, header size, or an entry length of 0 or
// above the largest entry).
PatientCount patientCount(const std::string &folder);

// The report lines (without the three-blank indent and CR LF) for the
// database folder `folder` (not empty).
std::vector<std::string> databaseLines(const std::string &folder);

}  // namespace harvo
