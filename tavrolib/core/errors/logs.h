// The working files of the error channel and the runs that fill them.
//
// During a run every log line is appended to both working files. A run keeps
// them open and adds a line with one write to each (O_APPEND, so instances
// of one program that share them never mix lines), taking no lock. At the
// run's end their content goes to the logs and they are deleted.
//
// Instances share the working files through two locks:
//  - a named mutex held by every running run;
//  - a lock file in the runtime folder, held exclusively while a run starts
//    or ends.
// A run that ends while other runs of the program still go on leaves the
// lines where they are (only marking them when it was an error run): the
// last run to end takes them all to the logs. So the files are never read
// and deleted while another instance may add to them, and a starting run
// merges files as a hang log only when no other instance still writes them.
//
// A working file removed from outside (its folder deleted, say) takes writes
// without complaint. A run therefore checks at most every
// kNameCheckInterval, on the first line after it, that both files still
// have names, and makes them again when not: lines added in between go with
// the removed files, as those added just before the removal do.
#pragma once

#include "core/errors/state.h"

#include <chrono>
#include <string_view>

namespace tavro::errors::logs {

// How long a run may add lines to removed working files before it notices.
inline constexpr std::chrono::milliseconds kNameCheckInterval{100};

// Names the working files of the channel, creates their folder and opens
// their lock.
void openWorkingFiles(WorkingFiles &files);
// Closes the working files and gives up their lock and names.
void closeWorkingFiles(WorkingFiles &files);

// Starts a run: working files left by a run that never closed go to the
// logs between the HANG LOG frame lines and are deleted.
void startRun(Channel &channel);

// Appends a log line to both working files.
void addLine(Channel &channel, std::string_view line);

// Ends the run: the lines go to the logs, those of an error run between the
// ERROR LOG frame lines when `framed`; the working files are deleted. While
// other runs go on the lines stay for the last of them.
void endRun(Channel &channel, bool framed);

}  // namespace tavro::errors::logs
