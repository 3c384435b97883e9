// Writing into the work folder and preparing it: a failure says why, in the
// system's words, so that the log line built from it can.
#include "record/work_folder.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace imagora {
namespace {

// Each test gets a fresh temporary root holding a regular file "plain" and a folder "locked", for
// paths that cannot be written.
class WorkFolderFailure : public ::testing::Test {
protected:
    void SetUp() override
    {
        base = QString::fromStdString(root.path());
        QFile plain(base + "/plain");
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        ASSERT_TRUE(QDir().mkpath(base + "/locked"));
    }
    // Puts back mode 0700 on "locked" whether or not lock() ran.
    void TearDown() override { chmod(QFile::encodeName(base + "/locked").constData(), 0700); }

    // Takes away the right to write into "locked"; false when that binds
    // nobody (root writes anyway).
    bool lock() const
    {
        // Also returns false when chmod fails; the caller then skips instead of testing an
        // unlocked folder.
        return geteuid() != 0 && chmod(QFile::encodeName(base + "/locked").constData(), 0500) == 0;
    }

    tavro::test::TempRoot root;
    QString base;
};

TEST_F(WorkFolderFailure, WriteGivesTheSystemsReason)
{
    // Each reason is matched as a substring of the error text, ignoring case.
    struct Case {
        const char *what;
        QString path;
        const char *reason;  // the system's text, as strerror words it
    } cases[] = {
        {"a folder that is a file", base + "/plain/item.jpg", "Not a directory"},
        {"a missing folder", base + "/missing/item.jpg", "No such file or directory"},
    };
    for (const Case &c : cases) {
        // A WriteResult tests false on failure and carries the reason in `error`.
        const WriteResult result = writeWholeFile(c.path, "abc", 3);
        EXPECT_FALSE(result) << c.what;
        EXPECT_TRUE(result.error.contains(c.reason, Qt::CaseInsensitive))
            << c.what << ": " << result.error.toStdString();
    }
}

TEST_F(WorkFolderFailure, ReadOnlyFolderRefusesWriteAndPrepare)
{
    if (!lock())
        GTEST_SKIP() << "run as root: a read-only folder stops nobody";
    const WriteResult result = writeWholeFile(base + "/locked/item.jpg", "abc", 3);
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.error.contains("Permission denied", Qt::CaseInsensitive)) << result.error.toStdString();
    // A refused write leaves no file behind.
    EXPECT_FALSE(QFile::exists(base + "/locked/item.jpg"));

    QString error;
    // Preparing under the locked base fails, and the text names both the base and the system's
    // reason.
    EXPECT_TRUE(prepareWorkFolder(base + "/locked", "imagora_scan", error).isEmpty());
    EXPECT_TRUE(error.contains(base + "/locked")) << error.toStdString();
    EXPECT_TRUE(error.contains("Permission denied", Qt::CaseInsensitive)) << error.toStdString();
}

TEST_F(WorkFolderFailure, WriteReplacesWholeAndSaysNothing)
{
    const QString path = base + "/item.rtf";
    ASSERT_TRUE(writeWholeFile(path, "old text", 8));
    // A shorter second write must replace the file whole: it reads "new", not "new" followed by
    // the rest of "old text". A success also carries no error text.
    const WriteResult result = writeWholeFile(path, "new", 3);
    EXPECT_TRUE(result);
    EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "new");
}

TEST_F(WorkFolderFailure, PrepareNamesTheFolderAndTheReason)
{
    // The user name comes from the password entry, or the numeric uid when there is none. The
    // folder is "<user>-imagora_scan" under "Imagora", as the second case builds it.
    const passwd *me = getpwuid(getuid());
    const QString own = me ? QString::fromLocal8Bit(me->pw_name) : QString::number(getuid());
    struct Case {
        const char *what;
        QString base;
        std::function<void()> before;
        QString named;       // the folder the text names
        const char *reason;  // why, in the system's words or ours
    } cases[] = {
        {"base under a file", base + "/plain", {}, base + "/plain", "Not a directory"},
        {"work folder is a file",
         base + "/files",
         [&] {
             // A regular file is put at the exact path of the work folder. The expected reason
             // "not a folder" is the program's own wording, not the system's.
             QDir().mkpath(base + "/files/Imagora");
             QFile(base + "/files/Imagora/" + own + "-imagora_scan").open(QIODevice::WriteOnly);
         },
         base + "/files/Imagora/" + own + "-imagora_scan", "not a folder"},
    };
    for (const Case &c : cases) {
        if (c.before)
            c.before();
        QString error;
        const QString folder = prepareWorkFolder(c.base, "imagora_scan", error);
        EXPECT_TRUE(folder.isEmpty()) << c.what;
        EXPECT_TRUE(error.contains(c.named)) << c.what << ": " << error.toStdString();
        EXPECT_TRUE(error.contains(c.reason, Qt::CaseInsensitive)) << c.what << ": " << error.toStdString();
    }
}

}  // namespace
}  // namespace imagora
