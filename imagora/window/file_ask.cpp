/*
 * Runs one modal Qt file dialog in the viewer's language, set up to open a file, save one or
 * choose a folder, and returns the chosen path, or an empty string when cancelled.
 */
#include "window/file_ask.h"

#include "file_dialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace imagora {

QString askFile(QWidget *parent, FileAsk ask, const QString &start, const QString &filter, const QString &suffix)
{
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    tavro::window_language::localizeFileDialog(dialog);
    if (!filter.isEmpty())
        dialog.setNameFilter(filter);
    switch (ask) {
    case FileAsk::Open:
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileAsk::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(suffix);
        break;
    case FileAsk::Folder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    const QFileInfo place(start);
    // A start naming an existing folder opens there; anything else counts as a file, whose folder
    // opens with its name preselected, e.g. "C:/out/report.pdf" opens "C:/out" offering
    // "report.pdf".
    if (!start.isEmpty() && place.isDir()) {
        dialog.setDirectory(place.absoluteFilePath());
    } else if (!start.isEmpty()) {
        // A relative name is offered in the current folder, as Qt's own
        // functions do.
        dialog.setDirectory(place.absolutePath());
        dialog.selectFile(place.fileName());
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) yields an empty string when nothing is selected.
    return dialog.selectedFiles().value(0);
}

}  // namespace imagora
