// Module C11: the folder-selection dialog on Qt's file dialog.
#include "tavrolib/c11_shell.h"

#include "core/frame/result_buffer.h"
#include "panels/folder_choice.h"
#include "panels/gui_access.h"
#include "panels/library_text.h"
#include "platform/file_status.h"
#include "platform/local_path.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QUrl>

using namespace tavro;

namespace tavro::panels {

// With the flag set, '/home/a' becomes '/home/a/'. '/' stays because it is too short, and a path
// of 260 characters stays because its size must be below kMaxChosenFolder.
std::string finishChosenFolder(std::string path, bool &trailingSeparator)
{
    if (!trailingSeparator)
        return path;
    if (platform::fileStatus(path).isFile()) {
        trailingSeparator = false;
        return path;
    }
    if (path.size() >= 2 && path.size() < kMaxChosenFolder && path.back() != '/' &&
        path.back() != '\\')
        path += '/';
    return path;
}

}  // namespace tavro::panels

namespace {

// Cleaned paths make '/a/./b/' and '/a/b' compare alike. Adding '/' to the root keeps '/ab' from
// counting as inside '/a'.
bool isWithin(const QString &path, const QString &root)
{
    const QString clean = QDir::cleanPath(path), top = QDir::cleanPath(root);
    return clean == top || clean.startsWith(top.endsWith('/') ? top : top + '/');
}

}  // namespace

TAVRO_API const char *C11_SelectFolderDialog(TavroWindow owner, const char *title,
                                             const char *initialSelection, const char *root,
                                             int32_t rootSpecialFolder, int32_t flags)
{
    (void)owner;
    static ResultBuffer<panels::kMaxChosenFolder> result;
    if (!qobject_cast<QApplication *>(panels::guiApplication()) || !C11_CoInitialize())
        return nullptr;
    // A flags value of zero means trailing separator plus status line.
    if (flags == 0)
        flags = C11_FOLDER_TRAILING_SEPARATOR | C11_FOLDER_STATUS_LINE;
    bool trailingSeparator = (flags & C11_FOLDER_TRAILING_SEPARATOR) != 0;

    const QString titleText = title ? panels::fromLibrary(title) : QString();
    QFileDialog dialog(nullptr, titleText);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    // The dialog shows folders only unless files are asked for. It is read-only, so no new folder
    // can be made, unless new folders are allowed.
    dialog.setOption(QFileDialog::ShowDirsOnly, !(flags & C11_FOLDER_INCLUDE_FILES));
    dialog.setOption(QFileDialog::ReadOnly, !(flags & C11_FOLDER_NEW_FOLDER));
    dialog.setWindowTitle(titleText);  // no title of Qt's own for a null one

    QString rootPath;
    if (root) {
        // An empty root string uses the special folder numbered rootSpecialFolder. A null root
        // sets no root at all.
        std::string top = *root ? root : C11_GetSpecialFolders(rootSpecialFolder);
        rootPath = panels::fromLibraryName(platform::localFilePath(top));
        if (!rootPath.isEmpty()) {
            dialog.setDirectory(rootPath);
            dialog.setSidebarUrls({QUrl::fromLocalFile(rootPath)});
            // The root is the top of the tree: the dialog does not leave it.
            QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog,
                             [&dialog, rootPath](const QString &folder) {
                                 // Entering a folder outside the root sends the dialog back to the
                                 // root.
                                 if (!isWithin(folder, rootPath))
                                     dialog.setDirectory(rootPath);
                             });
        }
    }
    if (initialSelection && *initialSelection) {
        std::string initial(initialSelection);
        // The initial selection is cut to kMaxChosenFolder bytes before it is converted.
        initial.resize(std::min(initial.size(), panels::kMaxChosenFolder));
        dialog.selectFile(panels::fromLibraryName(platform::localFilePath(initial)));
    }
    if (flags & C11_FOLDER_STATUS_LINE) {
        QObject::connect(&dialog, &QFileDialog::currentChanged, &dialog,
                         [&dialog, &trailingSeparator, titleText](const QString &path) {
                             QString shown = panels::fromLibraryName(
                                 panels::finishChosenFolder(panels::toLibraryName(path), trailingSeparator));
                             // The title shows the current path, after the title text and ' - '
                             // when there is a title text.
                             dialog.setWindowTitle(titleText.isEmpty() ? shown
                                                                       : titleText + " - " + shown);
                         });
    }

    // Cancelling or an empty selection returns null.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return nullptr;
    const QString chosen = dialog.selectedFiles().front();
    // A path typed in past the root is not taken.
    if (!rootPath.isEmpty() && !isWithin(chosen, rootPath))
        return nullptr;
    // The first selected path goes back to the library's name encoding and through
    // finishChosenFolder before it is stored.
    return result.set(panels::finishChosenFolder(panels::toLibraryName(chosen), trailingSeparator));
}
