/*
 * Prepares and maintains the program's work folder. prepareWorkFolder makes an "Imagora" root
 * under the given base and, inside it, a folder named for the login and the program. privateFolder
 * requires that folder to be a real directory owned by the calling user with no group or other
 * access. writeWholeFile replaces a file in one step through QSaveFile. emptyFolder deletes the
 * files in a folder and reports how many remain.
 */
#include "record/work_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace imagora {

namespace {

QString loginName()
{
    // getpwuid returns null when the uid has no entry, and the numeric uid names the folder
    // instead.
    if (const passwd *pw = getpwuid(getuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(getuid());
}

// The system's text for errno `code`.
QString systemText(int code)
{
    return QString::fromStdString(std::generic_category().message(code));
}

// A folder of this user alone, no link: true when it exists so or was made so.
bool privateFolder(const QString &path, QString &error)
{
    const QByteArray native = QFile::encodeName(path);
    // EEXIST is accepted so an existing path goes on to the checks below. Mode 0700 applies only
    // when the folder is newly made.
    if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        error = "cannot create " + path + ": " + systemText(errno);
        return false;
    }
    struct stat st {};
    // lstat, not stat, so a link is examined itself and never its target. S_ISDIR is false for a
    // link, so a link is refused.
    if (lstat(native.constData(), &st) != 0) {
        error = "cannot read " + path + ": " + systemText(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != getuid()) {
        error = path + " is not a folder of this user: " +
                (S_ISLNK(st.st_mode) ? "a link"
                 : !S_ISDIR(st.st_mode) ? "not a folder"
                                        : "its owner is user " + QString::number(st.st_uid));
        return false;
    }
    // chmod runs only when a group or other permission bit is set.
    if ((st.st_mode & 077) != 0 && chmod(native.constData(), 0700) != 0) {
        error = "cannot make " + path + " private: " + systemText(errno);
        return false;
    }
    return true;
}

}  // namespace

QString prepareWorkFolder(const QString &base, const QString &programName, QString &error)
{
    // "/data/" cleans to "/data" and becomes "/data/Imagora", while "/data/Imagora" is kept as it
    // is.
    QString root = QDir::cleanPath(base);
    if (!root.endsWith(QLatin1String("Imagora")))
        root += QLatin1String("/Imagora");
    std::error_code made;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(root).toStdString()), made);
    if (made) {
        error = "cannot create " + root + ": " + QString::fromStdString(made.message());
        return {};
    }
    // The folder is "<root>/<login>-<programName>", one per user and program.
    const QString folder = root + "/" + loginName() + "-" + programName;
    if (!privateFolder(folder, error))
        return {};
    return folder;
}

WriteResult writeWholeFile(const QString &path, const char *data, qint64 size)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {false, file.errorString()};
    // On a short write, cancelWriting keeps the later commit from replacing the file. A fallback
    // message covers an empty error string.
    if (file.write(data, size) != size) {
        const QString why = file.errorString();
        file.cancelWriting();
        return {false, why.isEmpty() ? QStringLiteral("not all bytes were written") : why};
    }
    if (!file.commit())
        return {false, file.errorString()};
    return {true, {}};
}

int emptyFolder(const QString &folder)
{
    int left = 0;
    // Only files are listed, hidden and system ones included; subfolders and their contents are
    // left alone.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::System | QDir::Hidden);
    for (const QFileInfo &entry : entries)
        if (!QFile::remove(entry.absoluteFilePath()))
            ++left;
    // 0 means every listed file was removed.
    return left;
}

}  // namespace imagora
