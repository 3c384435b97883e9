// Starting the acquisition program: small shell scripts as the program, in
// a folder of the test.
#include "record/acquisition.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace imagora {
namespace {

class Acquisition : public ::testing::Test {
protected:
    // All paths the tests build hang off the temporary root's path, kept as a QString so Qt file
    // calls can use it directly.
    void SetUp() override { base = QString::fromStdString(root.path()); }

    // A program file holding `text`, executable when asked.
    QString program(const QString &name, const QByteArray &text, bool executable = true) const
    {
        const QString path = base + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        // Only owner read and write are set, with owner execute added on request; passing
        // executable false gives the first test its non-executable case.
        QFile::Permissions rights = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            rights |= QFile::ExeOwner;
        file.setPermissions(rights);
        return path;
    }

    static QByteArray contentOf(const QString &path)
    {
        QFile file(path);
        // An absent or unreadable file reads as the marker "(missing)", so a failed comparison
        // shows that marker instead of an empty array.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    tavro::test::TempRoot root;
    QString base;
};

// The program writes its arguments into "ran.txt" of the folder it runs in.
constexpr char kWriter[] = "#!/bin/sh\nprintf '%s|%s' \"$1\" \"$2\" > ran.txt\n";

TEST_F(Acquisition, OnlyAnExecutableFileIsStarted)
{
    // The folder exists so that the "a folder" case names a real directory, which must still count
    // as not executable.
    QDir().mkpath(base + "/folder");
    struct Case {
        const char *what;
        QString exePath;
        AcquisitionOutcome outcome;
    } cases[] = {
        {"none set", "", AcquisitionOutcome::NoProgram},
        {"missing", base + "/missing", AcquisitionOutcome::NotExecutable},
        {"a folder", base + "/folder", AcquisitionOutcome::NotExecutable},
        {"not executable", program("plain.sh", kWriter, false), AcquisitionOutcome::NotExecutable},
    };
    // Every case waits for the program, but none can start, so the ready callback must not run;
    // after the loop, neither the data folder nor ran.txt may exist.
    for (const Case &c : cases) {
        Settings settings;
        settings.exePath = c.exePath;
        settings.dataPath = base + "/acquired";
        settings.waitUntilStop = true;
        bool told = false;
        const AcquisitionResult result =
            startAcquisition(settings, [&](const QString &, const QString &) { told = true; });
        EXPECT_EQ(result.outcome, c.outcome) << c.what;
        EXPECT_FALSE(told) << c.what << ": the folder is not prepared for no program";
    }
    EXPECT_FALSE(QFile::exists(base + "/acquired"));
    EXPECT_FALSE(QFile::exists(base + "/ran.txt"));
}

TEST_F(Acquisition, WaitedForInItsFolderWithItsWordsAfterTheFolderIsReady)
{
    Settings settings;
    settings.exePath = program("writer.sh", kWriter);
    // The quoted pair stays one argument, so the script sees $1 = one and $2 = two words and
    // writes "one|two words".
    settings.exeParams = "one \"two words\"";
    settings.dataPath = base + "/new/acquired";
    settings.waitUntilStop = true;
    QString readyFolder, readyError = "(not called)";
    bool ranBefore = true;
    const AcquisitionResult result = startAcquisition(settings, [&](const QString &folder, const QString &error) {
        readyFolder = folder;
        readyError = error;
        // The callback records whether ran.txt already exists; false shows the data folder was
        // prepared and reported before the program was launched.
        ranBefore = QFile::exists(base + "/ran.txt");
    });
    EXPECT_EQ(result.outcome, AcquisitionOutcome::Finished) << result.error.toStdString();
    EXPECT_EQ(readyFolder, settings.dataPath);
    EXPECT_TRUE(readyError.isEmpty()) << readyError.toStdString();
    EXPECT_FALSE(ranBefore);
    EXPECT_TRUE(QFileInfo(settings.dataPath).isDir());
    // ran.txt lands in base, the script's own folder, not in the data folder.
    EXPECT_EQ(contentOf(base + "/ran.txt"), "one|two words");
}

TEST_F(Acquisition, AFolderThatCannotBeMadeIsToldAndTheProgramRunsAnyway)
{
    // A plain file named "plain" means base/plain/acquired cannot be created, because one
    // component of the path is not a directory.
    QFile(base + "/plain").open(QIODevice::WriteOnly);
    Settings settings;
    settings.exePath = program("writer.sh", kWriter);
    settings.dataPath = base + "/plain/acquired";
    settings.waitUntilStop = true;
    QString readyError;
    const AcquisitionResult result =
        startAcquisition(settings, [&](const QString &, const QString &error) { readyError = error; });
    EXPECT_TRUE(readyError.contains("Not a directory", Qt::CaseInsensitive)) << readyError.toStdString();
    EXPECT_EQ(result.outcome, AcquisitionOutcome::Finished);
    // No exeParams are set, so both arguments are empty and the script writes only the separator.
    EXPECT_EQ(contentOf(base + "/ran.txt"), "|");
}

TEST_F(Acquisition, StartedOnItsOwnTheViewerGoesOn)
{
    Settings settings;
    settings.exePath = program("writer.sh", kWriter);
    settings.exeParams = "alone";
    // Started on its own, it runs in the viewer's folder.
    const QString viewers = QDir::currentPath();
    QDir().mkpath(base + "/viewer");
    // The working directory is changed only around the start call and restored straight away,
    // because a program that is not waited for runs in the viewer's current folder.
    ASSERT_TRUE(QDir::setCurrent(base + "/viewer"));
    // An empty callback is allowed here; the Started outcome means the call returned without
    // waiting for the program to end.
    const AcquisitionResult result = startAcquisition(settings, {});
    QDir::setCurrent(viewers);
    EXPECT_EQ(result.outcome, AcquisitionOutcome::Started) << result.error.toStdString();
    const QString ran = base + "/viewer/ran.txt";
    QElapsedTimer waited;
    waited.start();
    // The program runs on its own, so the file is polled every 20 ms for up to 10000 ms before the
    // final check.
    while (contentOf(ran) != "alone|" && waited.elapsed() < 10000)
        QThread::msleep(20);
    EXPECT_EQ(contentOf(ran), "alone|");
}

TEST_F(Acquisition, AProgramTheSystemCannotRunSaysWhy)
{
    // The first line names an interpreter that does not exist, so the file is executable but the
    // system still refuses to run it.
    const QString broken = program("broken.sh", "#!/nonexistent/interpreter\n");
    for (bool wait : {true, false}) {
        Settings settings;
        settings.exePath = broken;
        settings.waitUntilStop = wait;
        const AcquisitionResult result = startAcquisition(settings, {});
        // When waiting, the failure is reported as Failed; when not waiting, as NotStarted; both
        // carry the system's reason text.
        EXPECT_EQ(result.outcome, wait ? AcquisitionOutcome::Failed : AcquisitionOutcome::NotStarted) << wait;
        EXPECT_FALSE(result.error.isEmpty()) << wait;
        EXPECT_TRUE(result.error.contains("No such file", Qt::CaseInsensitive))
            << wait << ": " << result.error.toStdString();
    }
}

}  // namespace
}  // namespace imagora
