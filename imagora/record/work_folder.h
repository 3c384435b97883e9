// The work folder: where the files of the open record live from load to
// close. It is the user's own folder (mode 0700) under the base folder +
// "Imagora", one per user and program name, so that a viewer of another kind
// or another user never empties it; the program's instance token guards it
// against a second copy of the same program.
#pragma once

#include <QString>

namespace imagora {

// The folder for `base` (the "TempPath" setting, or the temporary folder
// when that is empty), created when missing. Empty, with `error` set, when
// it cannot be created or is not a private folder of this user (another
// owner, a link, other users' rights); `error` names the folder and gives
// the system's reason ("cannot create /x/Imagora: Permission denied").
QString prepareWorkFolder(const QString &base, const QString &programName, QString &error);

struct WriteResult {
    bool written = false;
    QString error;  // why not, in the system's words ("Permission denied"); empty when written
    explicit operator bool() const { return written; }
};

// Writes `size` bytes to `path` whole: into a temporary file that replaces
// the old one only when everything was written. The caller names the file
// in its message; the result says why it failed.
WriteResult writeWholeFile(const QString &path, const char *data, qint64 size);

// Deletes the plain files directly in `folder` (links are removed, never
// followed); the number left that could not be deleted.
int emptyFolder(const QString &folder);

}  // namespace imagora
