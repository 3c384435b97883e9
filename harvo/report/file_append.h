// Copying a file into the report (after the writer's buffer is flushed,
// straight to the work file): the dash line, the heading, the file's path,
// the dot line, then the content (zero bytes shown as '?') and CR LF. Service logs (LogMode) are made
// readable and, when asked, lose their personal data. In HTML output the
// content is escaped like every other text.
//
// A file that cannot be read in full writes nothing. A file larger than
// kMaxAppendedFile is not read: its heading and path are followed by a line
// that gives its size, so the report stays a size that can be sent.
#pragma once

#include "output/writer.h"

#include <cstdint>
#include <string>

namespace harvo {

inline constexpr uint64_t kMaxAppendedFile = 8u * 1024u * 1024u;

enum class AppendMode { Plain, ServiceLog };

struct LogRules {
    uint8_t mask = 0;
    bool removePersonalData = true;
};

// True when the file's content was written in full.
bool appendFileToReport(ReportWriter &writer, const std::string &file, const std::string &heading,
                        AppendMode mode, const LogRules &rules);

}  // namespace harvo
