/*
 * Merges one INI file's settings into another, line by line. Both files are read as Latin-1 lines;
 * section and key names are compared trimmed and upper-cased. A key the source has under a section
 * replaces the target's line for it, a missing key goes right after its section header, and a
 * missing section is appended whole. Target lines the source lacks stay, and the result is written
 * back through QSaveFile with CR LF endings.
 */
#include "record/ini_merge.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace imagora {

namespace {

QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A missing file gives an empty list, and the empty piece after a final newline is dropped.
    QString text = QString::fromLatin1(file.readAll());
    text.replace("\r\n", "\n");
    QStringList lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString sectionName(const QString &line)
{
    const QString t = line.trimmed();
    // "[ main ]" gives "MAIN"; any other line gives an empty name.
    return t.startsWith('[') && t.endsWith(']') ? t.mid(1, t.size() - 2).trimmed().toUpper() : QString();
}

QString keyName(const QString &line)
{
    const qsizetype equals = line.indexOf('=');
    // "Width = 5" gives "WIDTH"; comments and lines starting with '=' give none.
    return equals > 0 && !line.trimmed().startsWith(';') ? line.left(equals).trimmed().toUpper() : QString();
}

// The index of the header of `section` in `lines`, -1 when missing.
qsizetype findSection(const QStringList &lines, const QString &section)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (sectionName(lines[i]) == section)
            return i;
    return -1;
}

}  // namespace

bool copyWhenMissing(const QString &source, const QString &target)
{
    // Nothing to copy, or a target already there, counts as success.
    if (!QFileInfo::exists(source) || QFileInfo::exists(target))
        return true;
    return QFile::copy(source, target);
}

bool mergeDefaults(const QString &source, const QString &target)
{
    if (!QFileInfo::exists(source))
        return true;
    if (!QFileInfo::exists(target))
        return QFile::copy(source, target);
    const QStringList from = readLines(source);
    QStringList into = readLines(target);
    QString section;
    qsizetype header = -1;  // the header of `section` in `into`
    bool appended = false;  // the section was missing and is being appended
    for (const QString &line : from) {
        const QString name = sectionName(line);
        if (!name.isEmpty()) {
            section = name;
            header = findSection(into, section);
            appended = header < 0;
            if (appended) {
                into << line;
                header = into.size() - 1;
            }
            continue;
        }
        const QString key = keyName(line);
        // Source lines before any section, blank lines and comments are skipped.
        if (key.isEmpty() || header < 0)
            continue;
        if (appended) {
            into << line;
            continue;
        }
        qsizetype at = header + 1;
        // The search stops at the key or the next section: with "[X]", "B=1", "[Y]", a missing key
        // A of [X] is inserted right after "[X]".
        while (at < into.size() && sectionName(into[at]).isEmpty() && keyName(into[at]) != key)
            ++at;
        if (at < into.size() && sectionName(into[at]).isEmpty())
            into[at] = line;
        else
            into.insert(header + 1, line);
    }
    // The target is replaced only if the whole text was written and committed.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write((into.join("\r\n") + "\r\n").toLatin1());
    return out.commit();
}

}  // namespace imagora
