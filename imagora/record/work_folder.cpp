#include "record/work_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace imagora {

namespace {

QString loginName()
{
    if (const passwd *pw = getpwuid(getuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(getuid());
}

// A folder of this user alone, no link: true when it exists so or was made so.
bool privateFolder(const QString &path, QString &error)
{
    const QByteArray native = QFile::encodeName(path);
    if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        error = "cannot create " + path;
        return false;
    }
    struct stat st {};
    if (lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) {
        error = path + " is not a folder of this user";
        return false;
    }
    if ((st.st_mode & 077) != 0 && chmod(native.constData(), 0700) != 0) {
        error = "cannot make " + path + " private";
        return false;
    }
    return true;
}

}  // namespace

QString prepareWorkFolder(const QString &base, const QString &programName, QString &error)
{
    QString root = QDir::cleanPath(base);
    if (!root.endsWith(QLatin1String("Imagora")))
        root += QLatin1String("/Imagora");
    if (!QDir().mkpath(root)) {
        error = "cannot create " + root;
        return {};
    }
    const QString folder = root + "/" + loginName() + "-" + programName;
    if (!privateFolder(folder, error))
        return {};
    return folder;
}

bool writeWholeFile(const QString &path, const char *data, qint64 size)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return file.write(data, size) == size && file.commit();
}

int emptyFolder(const QString &folder)
{
    int left = 0;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::System | QDir::Hidden);
    for (const QFileInfo &entry : entries)
        if (!QFile::remove(entry.absoluteFilePath()))
            ++left;
    return left;
}

}  // namespace imagora
