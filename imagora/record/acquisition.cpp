/*
 * Starts the configured acquisition program without a shell, after creating its data folder and
 * reporting it to the caller, either detached or waited for until it ends.
 */
#include "record/acquisition.h"

#include <QFileInfo>
#include <QProcess>

#include <filesystem>
#include <system_error>

namespace imagora {

namespace {

// Empty when `folder` is there or was made; else the system's reason.
QString makeFolder(const QString &folder)
{
    std::error_code made;
    // create_directories also succeeds when the folder already exists; encodeName turns the name
    // into the file system's encoding.
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), made);
    return made ? QString::fromStdString(made.message()) : QString();
}

}  // namespace

AcquisitionResult startAcquisition(
    const Settings &settings, const std::function<void(const QString &folder, const QString &error)> &folderReady)
{
    AcquisitionResult result;
    const QString &program = settings.exePath;
    // With no program set, the default NoProgram outcome is returned.
    if (program.isEmpty())
        return result;
    const QFileInfo file(program);
    if (!file.isFile() || !file.isExecutable()) {
        result.outcome = AcquisitionOutcome::NotExecutable;
        return result;
    }
    if (const QString &folder = settings.dataPath; !folder.isEmpty()) {
        const QString error = makeFolder(folder);
        if (folderReady)
            folderReady(folder, error);
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(QProcess::splitCommand(settings.exeParams));
    if (!settings.waitUntilStop) {
        // The detached program outlives the process object, and no working directory is set for
        // it.
        const bool started = process.startDetached();
        result.outcome = started ? AcquisitionOutcome::Started : AcquisitionOutcome::NotStarted;
        if (!started)
            result.error = process.errorString();
        return result;
    }
    process.setWorkingDirectory(file.absolutePath());
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    // Waits with no time limit; a program that fails to start also ends here as Failed. The exit
    // code is not read, so any end counts as Finished.
    if (!process.waitForFinished(-1)) {
        result.outcome = AcquisitionOutcome::Failed;
        result.error = process.errorString();
        return result;
    }
    result.outcome = AcquisitionOutcome::Finished;
    return result;
}

}  // namespace imagora
