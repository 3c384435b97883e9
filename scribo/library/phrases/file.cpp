/*
 * Reads, writes and takes over the phrase file. Reading tells a missing file apart from one that
 * exists but cannot be read. Writing creates the folder first and goes through QSaveFile, so the
 * old file stays in place until the commit succeeds.
 */
#include "library/phrases/file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace scribo::phrases {

namespace {

PhraseFileContent readFile(const QString &path)
{
    PhraseFileContent content;
    // An empty path counts as a missing file, not an unreadable one.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return content;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        content.state = PhraseFileContent::Unreadable;
        return content;
    }
    content.bytes = file.readAll();
    content.state = file.error() == QFileDevice::NoError ? PhraseFileContent::Read : PhraseFileContent::Unreadable;
    return content;
}

}  // namespace

PhraseFileContent PhraseFile::read() const
{
    return readFile(path_);
}

bool PhraseFile::write(const QByteArray &bytes) const
{
    if (path_.isEmpty() || !QDir().mkpath(QFileInfo(path_).absolutePath()))
        return false;
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

bool PhraseFile::takeOver(const QString &older) const
{
    // Once the user's file exists, the older file is left alone.
    if (path_.isEmpty() || QFileInfo::exists(path_))
        return true;
    PhraseFileContent content = readFile(older);
    if (content.state == PhraseFileContent::Missing)
        return true;
    if (content.state == PhraseFileContent::Unreadable)
        return false;
    // A failed write still returns true and keeps the older file for the next try.
    if (write(content.bytes))
        QFile::remove(older);
    return true;
}

}  // namespace scribo::phrases
