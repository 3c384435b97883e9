// A word list file of the practice's own words: plain UTF-8, one word a
// line. It is read at start and again whenever another program changes it
// (a watch on the file and its folder, so a file replaced by renaming is
// seen too). Adding a word rewrites the whole file through a temporary file
// in the same folder that is renamed into place: readers see the old list
// or the new one, and words others added meanwhile are kept.
#pragma once

#include <QFileSystemWatcher>
#include <QSet>
#include <QString>

#include <functional>

namespace scribo::spelling {

class WordList {
public:
    // An empty `file` is a list that stays empty.
    explicit WordList(QString file);

    const QString &file() const { return file_; }
    bool contains(const QString &word) const { return words_.contains(word); }
    const QSet<QString> &words() const { return words_; }
    // Adds `word` to the file; false when the file cannot be written.
    bool add(const QString &word);

    // Called when the file's words changed.
    std::function<void()> changed;

private:
    void reload();
    void watch();
    QStringList readLines() const;

    QString file_;
    QSet<QString> words_;
    QFileSystemWatcher watcher_;
};

}  // namespace scribo::spelling
