// Module C11: the folder-selection dialog on Qt's file dialog.
#include "panels/folder_choice.h"
#include "panels/qt_application.h"
#include "support/temp_root.h"
#include "tavrolib/c11_shell.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace {

namespace fs = std::filesystem;

// finishChosenFolder takes the flag by reference, so each case checks both the returned path and
// the flag afterwards. A separator is added only when the flag is set and the path lacks one; a
// trailing backslash counts as one. A path naming an existing file comes back unchanged and clears
// the flag. The result is capped at 260 characters: 259 'a's become 260 with the '/', while 260
// 'a's stay bare and keep the flag.
TEST(FolderChoice, TheTrailingSeparatorRule)
{
    tavro::test::TempRoot root;
    const std::string file = root.path() + "/file.txt";
    // The file must really exist on disk, since the rule that clears the flag depends on the path
    // naming a file.
    std::ofstream(file) << "x";
    struct Case {
        std::string path;
        bool flag;
        std::string result;
        bool flagAfter;
    };
    const std::string long259(259, 'a'), long260(260, 'a');
    const Case cases[] = {
        {"/opt/app", true, "/opt/app/", true},
        {"/opt/app/", true, "/opt/app/", true},
        {"C:\\App\\", true, "C:\\App\\", true},
        {"/opt/app", false, "/opt/app", false},
        {"/", true, "/", true},
        {"ab", true, "ab/", true},
        {file, true, file, false},
        {long259, true, long259 + "/", true},
        {long260, true, long260, true},
    };
    for (const Case &c : cases) {
        // This is a copy because finishChosenFolder may change the flag, and the case table is
        // const.
        bool flag = c.flag;
        EXPECT_EQ(tavro::panels::finishChosenFolder(c.path, flag), c.result) << c.path;
        EXPECT_EQ(flag, c.flagAfter) << c.path;
    }
}

class FolderDialogTest : public ::testing::Test {
protected:
    // These are the folders the tests choose from: a/b to pick, c to lie outside the root, and
    // top/inner to lie inside it.
    FolderDialogTest()
    {
        for (const char *folder : {"a/b", "c", "top/inner"})
            fs::create_directories(fs::path(root.path()) / folder);
    }

    // Runs the dialog; `answer` acts on it once it is shown.
    const char *run(std::function<void(QFileDialog &)> answer, const char *title,
                    const char *initial, const char *top, int32_t special, int32_t flags)
    {
        // The zero-delay timer is queued before the blocking call. It fires inside the dialog's
        // own event loop once C11_SelectFolderDialog has shown it modally. It records the dialog's
        // settings before `answer` changes them. If no QFileDialog is the active modal widget,
        // `seen` stays false and the dialog is left alone.
        QTimer::singleShot(0, [this, answer] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                seen = false;
                return;
            }
            seen = true;
            options = dialog->options();
            mode = dialog->fileMode();
            title_ = dialog->windowTitle();
            directory = dialog->directory().absolutePath();
            answer(*dialog);
        });
        // This reset runs before the event loop starts, so the timer's later write is the only
        // thing that can set `seen` to true.
        seen = false;
        return C11_SelectFolderDialog(0, title, initial, top, special, flags);
    }

    static void choose(QFileDialog &dialog, const QString &folder)
    {
        // The directory is set before the selection so that the dialog resolves the chosen folder
        // from within it.
        dialog.setDirectory(folder);
        dialog.selectFile(folder);
        static_cast<QDialog &>(dialog).accept();
    }

    // This joins with '/', so results can be compared with the library's paths, which use the same
    // separator.
    std::string path(const char *relative) const { return root.path() + "/" + relative; }

    tavro::test::TempRoot root;
    // These fields are written only by the timer callback in run, and they describe the most
    // recently shown dialog.
    bool seen = false;
    QFileDialog::Options options;
    QFileDialog::FileMode mode{};
    QString title_, directory;
};

// Flags of 0 still give the trailing separator and a read-only, folders-only dialog. A non-zero
// set without C11_FOLDER_TRAILING_SEPARATOR leaves the path bare.
TEST_F(FolderDialogTest, FlagsZeroGiveTheChosenFolderWithItsSeparator)
{
    const QString chosen = QString::fromStdString(path("a/b"));
    const char *result =
        run([&](QFileDialog &d) { choose(d, chosen); }, "Pick", nullptr, nullptr, 0, 0);
    ASSERT_TRUE(seen);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(std::string(result), path("a/b") + "/");
    EXPECT_EQ(mode, QFileDialog::Directory);
    EXPECT_TRUE(options.testFlag(QFileDialog::ShowDirsOnly));
    EXPECT_TRUE(options.testFlag(QFileDialog::ReadOnly));  // no new folders
    EXPECT_TRUE(title_.startsWith("Pick"));

    // Without the separator flag the path stays bare; new folders and files are allowed.
    result = run([&](QFileDialog &d) { choose(d, chosen); }, nullptr, nullptr, nullptr, 0,
                 C11_FOLDER_NEW_FOLDER | C11_FOLDER_INCLUDE_FILES);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(std::string(result), path("a/b"));
    EXPECT_FALSE(options.testFlag(QFileDialog::ReadOnly));
    EXPECT_FALSE(options.testFlag(QFileDialog::ShowDirsOnly));
    // A null title leaves the window title empty.
    EXPECT_TRUE(title_.isEmpty());
}

TEST_F(FolderDialogTest, TheInitialSelectionAndTheRoot)
{
    // The initial selection opens its folder.
    run([](QFileDialog &d) { d.reject(); }, "x", path("a/b").c_str(), nullptr, 0, 0);
    // When the initial selection is a/b, the dialog opens in its parent folder a.
    EXPECT_EQ(directory.toStdString(), path("a"));

    // The root is the top: a folder entered past it leads back, one typed in is not taken.
    const QString top = QString::fromStdString(path("top"));
    const QString outside = QString::fromStdString(path("c"));
    QString afterLeaving;
    const char *result = run(
        [&](QFileDialog &d) {
            d.setDirectory(outside);
            // The signal is emitted by hand because setDirectory alone does not emit
            // directoryEntered, and the library reacts to that signal.
            emit d.directoryEntered(outside);
            afterLeaving = d.directory().absolutePath();
            choose(d, top + "/inner");
        },
        "x", nullptr, path("top").c_str(), 0, C11_FOLDER_TRAILING_SEPARATOR);
    // With no initial selection, the dialog opens at the root itself.
    EXPECT_EQ(directory, top);
    EXPECT_EQ(afterLeaving, top);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(std::string(result), path("top/inner") + "/");
    // Choosing c, which lies outside the root, gives null instead of a path.
    EXPECT_EQ(run([&](QFileDialog &d) { choose(d, outside); }, "x", nullptr, path("top").c_str(), 0,
                  0),
              nullptr);

    // An empty root is the special folder given.
    run([](QFileDialog &d) { d.reject(); }, "x", nullptr, "", C11_FOLDER_TEMPORARY, 0);
    // The special folder is returned with a trailing separator, while the dialog's directory has
    // none, hence the '/' added here.
    EXPECT_EQ(directory.toStdString() + "/", std::string(C11_GetSpecialFolders(C11_FOLDER_TEMPORARY)));
}

TEST_F(FolderDialogTest, CancelOrNoApplicationGiveNull)
{
    // Cancelling gives null. `seen` shows that the dialog really was shown rather than skipped.
    EXPECT_EQ(run([](QFileDialog &d) { d.reject(); }, "x", nullptr, nullptr, 0, 0), nullptr);
    EXPECT_TRUE(seen);
    // This starts non-null, so the check below shows that the call ran and returned null.
    const char *offThread = "not run";
    // When called from a thread other than the application's, the function returns null without
    // showing a dialog.
    std::thread([&] { offThread = C11_SelectFolderDialog(0, "x", nullptr, nullptr, 0, 0); }).join();
    EXPECT_EQ(offThread, nullptr);
}

}  // namespace
