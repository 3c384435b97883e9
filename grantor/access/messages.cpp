/*
 * Builds grantor's access messages from numbered texts of its text table. The fixed messages are
 * read once per language and cached. Confirmation, failure and legend lines are assembled from
 * further numbers on each call.
 */
#include "access/messages.h"

#include <map>

namespace grantor {

namespace {

Messages fromTable(Language language)
{
    // Texts 40 to 48 of the table fill the fields in their declared order.
    Messages m;
    m.noObjectGiven = tableText(language, 40);
    m.noObject = tableText(language, 41);
    m.noUser = tableText(language, 42);
    m.badUser = tableText(language, 43);
    m.objectLine = tableText(language, 44);
    m.failurePrefix = tableText(language, 45);
    m.failureSuffix = tableText(language, 46);
    m.fileSystem = tableText(language, 47);
    m.toolMissing = tableText(language, 48);
    return m;
}

// The legend's numbers: the frame lines and the eight lines between them.
constexpr int kLegendTop = 60, kLegendBottom = 69;

}  // namespace

Language languageFor(char defaultLetter)
{
    // 'C' and 'K' give Czech; any other letter, lowercase ones included, gives English.
    return defaultLetter == 'C' || defaultLetter == 'K' ? Language::Czech : Language::English;
}

const Messages &messages(Language language)
{
    // Filled on first use for each language and never cleared. Map entries do not move, so the
    // returned references stay valid, and a table changed later is not reread.
    static std::map<Language, Messages> read;
    auto found = read.find(language);
    if (found == read.end())
        found = read.emplace(language, fromTable(language)).first;
    return found->second;
}

QString grantConfirmation(Language language, Action action, const QString &user, const QString &object,
                          bool folder)
{
    // Text 52 names the ReadWrite rights and 53 those of any other action. Text 50 is the folder
    // sentence and 51 the file one, taking %1 user, %2 rights and %3 object.
    const QString rights = tableText(language, action == Action::ReadWrite ? 52 : 53);
    return tableText(language, folder ? 50 : 51).arg(user, rights, object);
}

QStringList failureLines(Language language, const QString &object, const QString &fileSystem)
{
    const Messages &m = messages(language);
    // Produces the object line, for example "Object: /data", and the failure sentence with the
    // file-system name, such as "ext4", between its prefix and suffix.
    return {m.objectLine + object, m.failurePrefix + fileSystem + m.failureSuffix};
}

QStringList legendLines(Language language, const QString &fileSystem)
{
    QStringList lines;
    // Texts 60 to 69 inclusive give ten lines, and the file-system line makes the eleventh.
    for (int number = kLegendTop; number <= kLegendBottom; ++number)
        lines << tableText(language, number);
    lines << messages(language).fileSystem + fileSystem;
    return lines;
}

}  // namespace grantor
