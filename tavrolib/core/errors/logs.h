// The working files of the error channel and the runs that fill them.
//
// During a run every log line is appended to both working files (whole
// lines with O_APPEND, so instances of one program that share them never
// mix lines). At the run's end their content goes to the logs and they are
// deleted. Two locks let instances share the working files:
//  - a lock file in the runtime folder, held shared while a line is added
//    and exclusively while the files are merged into the logs and deleted,
//    so no line is added between reading and deleting;
//  - a named mutex held by every running run, so that a starting run merges
//    files as a hang log only when no other instance still writes them.
#pragma once

#include "core/errors/state.h"

#include <string_view>

namespace tavro::errors::logs {

// Names the working files of the channel, creates their folder and opens
// their lock.
void openWorkingFiles(WorkingFiles &files);
// Gives up the lock and the name of the working files.
void closeWorkingFiles(WorkingFiles &files);

// Starts a run: working files left by a run that never closed go to the
// logs between the HANG LOG frame lines and are deleted.
void startRun(Channel &channel);

// Appends a log line to both working files.
void addLine(Channel &channel, std::string_view line);

// Ends the run: the lines go to the logs, those of an error run between the
// ERROR LOG frame lines when `framed`; the working files are deleted.
void endRun(Channel &channel, bool framed);

}  // namespace tavro::errors::logs
