/*
 * Holds the words of a text file, one per line, and keeps them in step with it: a watcher on the
 * file and its folder reloads the set, calling changed only when the words really differ. add()
 * rewrites the file through QSaveFile from the lines on disk plus the new word, keeping words
 * another program wrote meanwhile. With an empty file name nothing is watched and add() fails.
 */
#include "library/spelling/word_list.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace scribo::spelling {

WordList::WordList(QString file) : file_(std::move(file))
{
    if (file_.isEmpty())
        return;
    QObject::connect(&watcher_, &QFileSystemWatcher::fileChanged, &watcher_, [this] { reload(); });
    QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, &watcher_, [this] { reload(); });
    watch();
    const QStringList lines = readLines();
    words_ = QSet<QString>(lines.begin(), lines.end());
}

QStringList WordList::readLines() const
{
    QFile input(file_);
    if (!input.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(input.readAll());
    // A leading byte order mark is dropped so the first word matches.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList words;
    // trimmed() also removes the carriage return of a Windows line end; blank lines are skipped.
    for (QStringView line : QStringView(text).split(u'\n')) {
        QStringView word = line.trimmed();
        if (!word.isEmpty())
            words.append(word.toString());
    }
    return words;
}

// The folder is watched for a file that appears or is renamed over; the
// file itself for writes in place (its watch ends when it is replaced).
void WordList::watch()
{
    QFileInfo info(file_);
    if (info.absoluteDir().exists() && !watcher_.directories().contains(info.absolutePath()))
        watcher_.addPath(info.absolutePath());
    if (info.exists() && !watcher_.files().contains(info.absoluteFilePath()))
        watcher_.addPath(info.absoluteFilePath());
}

void WordList::reload()
{
    watch();
    const QStringList lines = readLines();
    QSet<QString> words(lines.begin(), lines.end());
    if (words == words_)
        return;
    words_ = std::move(words);
    if (changed)
        changed();
}

bool WordList::add(const QString &word)
{
    if (file_.isEmpty())
        return false;
    if (words_.contains(word))
        return true;
    QStringList lines = readLines();
    lines.append(word);
    QDir().mkpath(QFileInfo(file_).absolutePath());
    QSaveFile output(file_);
    if (!output.open(QIODevice::WriteOnly))
        return false;
    output.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    if (!output.commit())
        return false;
    // The set comes from the lines written, so it matches the file; watch() watches the replaced
    // file again.
    words_ = QSet<QString>(lines.begin(), lines.end());
    watch();
    return true;
}

}  // namespace scribo::spelling
