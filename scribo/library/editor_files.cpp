/*
 * Builds the per-user settings file name for the host program plus `suffix`; it is empty when no
 * library is bound or the path system gives no name.
 */
#include "library/editor_files.h"

#include "library/tavrolib.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace scribo {

QByteArray editorFileName(const char *suffix, const char *extension)
{
    const Library *functions = library();
    if (!functions)
        return {};
    // The host program's file name without folder and extension.
    QByteArray host = toLibraryName(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    const char *name = functions->C04_PS_GetFolderFile(9, 1, 0, (host + suffix).constData(), nullptr, extension);
    return name ? QByteArray(name) : QByteArray();
}

}  // namespace scribo
