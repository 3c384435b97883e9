// The acquisition program of the stand-alone viewer: the program of the
// settings ("ExePath"), which writes the pictures into the acquisition
// folder ("DataPath") that the viewer watches.
#pragma once

#include "record/settings.h"

#include <QString>

#include <functional>

namespace imagora {

enum class AcquisitionOutcome {
    NoProgram,      // none set: nothing to do
    NotExecutable,  // the setting names no executable file
    Started,        // running on its own; the viewer goes on at once
    Finished,       // ran to its end while the viewer waited
    NotStarted,     // could not be started
    Failed,         // started but could not be waited for to its end
};

struct AcquisitionResult {
    AcquisitionOutcome outcome = AcquisitionOutcome::NoProgram;
    QString error;  // why NotStarted or Failed, in the system's words
};

// Starts `settings.exePath` directly with `exeParams` split into words
// (never through a shell), and waits for it to end when `waitUntilStop`
// is set. Before it starts, the acquisition folder is made when missing and
// `folderReady` is called with it and, when it could not be made, the
// system's reason (the program runs anyway). The viewer starts watching the
// folder there, so the files the program writes are seen being written and
// no load takes one half. Not called without a folder. A waited-for program
// runs in its own folder, one on its own in the viewer's.
AcquisitionResult startAcquisition(
    const Settings &settings, const std::function<void(const QString &folder, const QString &error)> &folderReady);

}  // namespace imagora
