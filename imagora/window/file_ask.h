// The viewer's file dialogs. They are Qt's own dialog, never the desktop's,
// so that every column of the file list speaks the viewer's language
// (window_language/file_dialog.h): the desktop's dialog and Qt's newer
// releases name a folder's type in English whatever language was chosen.
#pragma once

#include <QString>

class QWidget;

namespace imagora {

enum class FileAsk { Open, Save, Folder };

// The file (or folder) the user chose, starting at `start`: a folder, or a
// file whose folder is opened with its name offered. `filter` as Qt's name
// filters ("PDF (*.pdf)"); for Save, `suffix` (without the dot) is added to
// a name typed without one. Empty when the user cancelled.
QString askFile(QWidget *parent, FileAsk ask, const QString &start, const QString &filter = {},
                const QString &suffix = {});

}  // namespace imagora
