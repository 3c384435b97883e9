/*
 * Puts an identity proxy between Qt's file dialog and its file-system model that rewrites the
 * display text of three columns. Sizes and modification times are written in the default locale,
 * and folders get Qt's translated type word.
 */
#include "file_dialog.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace tavro::window_language {

namespace {

// The file list's columns.
enum Column { kName = 0, kSize = 1, kType = 2, kModified = 3 };

class LocalizedFiles : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Only DisplayRole changes. Every other role, and any source model that is not a
    // QFileSystemModel, passes through untouched.
    QVariant data(const QModelIndex &index, int role) const override
    {
        auto *files = qobject_cast<QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QFileInfo info = files->fileInfo(source);
        switch (index.column()) {
        case kSize:
            // Folders get an empty size cell. A file of 1536 bytes shows as the default locale's
            // formattedDataSize text, such as "1.50 KiB".
            return info.isDir() ? QString() : QLocale().formattedDataSize(info.size());
        case kType:
            if (info.isDir())
                return QCoreApplication::translate("QFileDialog", "Folder", "All other platforms");
            break;
        case kModified:
            return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        default:
            break;
        }
        return QIdentityProxyModel::data(index, role);
    }
};

}  // namespace

void localizeFileDialog(QFileDialog &dialog)
{
    // The dialog becomes the proxy's parent and so deletes it along with itself.
    dialog.setProxyModel(new LocalizedFiles(&dialog));
}

}  // namespace tavro::window_language
