// The log files of the error channel: their automatic names, the choice of
// the current file of the two-file log, and appending a run to them.
#pragma once

#include "core/errors/state.h"

#include <string>
#include <string_view>

namespace tavro::errors {

// The frames of a run's lines in the logs.
inline constexpr std::string_view kErrorFrame = "<B># ERROR LOG *******************************</B>";
inline constexpr std::string_view kHangFrame = "<B># HANG LOG ********************************</B>";
inline constexpr std::string_view kFrameEnd = "<B># *****************************************</B>";

// The folder part of a file's path, with its trailing '/'.
std::string folderOf(const std::string &path);

// The automatic name of a log: the program's common log with `extension`
// (path-system kind 4), else as the path system's hook says
// (hooks::logFileName).
std::string automaticLogName(const char *extension, const char *modifier);

// The file of the two-file log to write now: the one written last (file 2
// when both were written at the same moment, file 1 when neither exists).
// When it has grown beyond the limit the other one is deleted and chosen.
std::string currentTwoFile(const TwoFileLog &log);

// Appends `content` (whole CR LF lines) to the unlimited log and to the
// current two-file log, between `frame` and kFrameEnd when a frame is given.
// A missing log is created with the line "-"; a read-only one is made
// writable. Each log's folder is locked while it is written, so that
// programs ending at the same time neither mix nor lose their runs.
struct LogsWritten {
    int tried = 0, written = 0;
    // The logs that could not be written, each with the system's reason
    // ("path: reason; ...").
    std::string failures;
    // What no log took, framed as in the logs (empty when one took it).
    std::string chunk;
    bool noneTookIt() const { return tried > 0 && written == 0; }
};
LogsWritten appendToLogs(const Channel &channel, std::string_view content, std::string_view frame);

}  // namespace tavro::errors
