// Qt's file dialog in the application's language throughout.
//
// Qt's own translations cover the dialog's labels and buttons, but its
// file list writes the modification times and sizes in the system's locale
// (the environment's, not the one chosen for the program) and names the
// type of a folder in a context that newer Qt releases no longer translate.
// localizeFileDialog puts a view over the list that writes those columns in
// the default locale (window_language.h) and Qt's translated folder name.
#pragma once

class QFileDialog;

namespace tavro::window_language {

// Call before the dialog is shown; it must not be the desktop's native
// dialog (QFileDialog::DontUseNativeDialog).
void localizeFileDialog(QFileDialog &dialog);

}  // namespace tavro::window_language
