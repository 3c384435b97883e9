// The disk-drive section: one line per mounted file system of a kind that
// a drive letter would name (removable, fixed, network, optical, RAM disk),
// in the order of the mount table. A mount point takes the place of the
// drive letter: it stands in the name column, followed by the volume label
// in brackets when there is one; '>' marks the file system of the system
// root.
//
// Columns (from 0): type 6, serial 17, file system 29, longest file name 38,
// size in MB right-aligned to 55, free MB to 67, name 72. Each field is
// followed by 17 fill blanks that the next field overwrites.
#pragma once

#include "output/writer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace harvo {

struct DriveFacts {
    std::string mountPoint;
    bool holdsSystem = false;
    int32_t driveType = 0;        // the C00_DRIVE_ numbers
    uint32_t serial = 0;
    std::string fileSystem;
    std::string label;
    uint32_t nameLength = 0;      // 0: no volume information
    uint64_t totalBytes = 0;
    uint64_t freeBytes = 0;
};

// The drives of this computer.
std::vector<DriveFacts> collectDrives();

// "%u" of the megabytes, or ">4096 TB" when they do not fit 32 bits.
std::string megabytes(uint64_t bytes);

std::string driveLine(const DriveFacts &drive);

// The bold heading, the column header and the lines.
void writeDrives(ReportWriter &writer, const std::vector<DriveFacts> &drives);

}  // namespace harvo
