#include "access/messages.h"

#include <QByteArray>

namespace grantor {

namespace {

Messages english()
{
    Messages m;
    m.noObjectGiven = QStringLiteral("No object given: type or choose a folder or file.");
    m.noObject = QStringLiteral("Specified object doesn't exist!");
    m.noUser = QStringLiteral("User name is not defined!");
    m.badUser = QStringLiteral("User name is not valid or not known to this system!");
    m.objectLine = QStringLiteral("Object: ");
    m.failurePrefix = QStringLiteral("Unable to complete the action for ");
    m.failureSuffix = QStringLiteral(" file system!");
    m.fileSystem = QStringLiteral("File system: ");
    return m;
}

Messages czech()
{
    Messages m;
    m.noObjectGiven = QString::fromUtf8("Není zadán objekt: napište nebo vyberte složku či soubor.");
    m.noObject = QString::fromUtf8("Specifikovaný objekt (složka, soubor) neexistuje!");
    m.noUser = QString::fromUtf8("Není definováno uživatelské jméno!");
    m.badUser = QString::fromUtf8("Uživatelské jméno je neplatné nebo je systém nezná!");
    m.objectLine = QStringLiteral("Objekt: ");
    m.failurePrefix = QString::fromUtf8("Pro systém souborů ");
    m.failureSuffix = QString::fromUtf8(" nelze požadovanou akci provést!");
    m.fileSystem = QString::fromUtf8("Systém souborů: ");
    return m;
}

const QString kHelpTop = QStringLiteral(
    "Grantor Quick Help ===============================================================");
const QString kHelpBottom = QStringLiteral(
    "=================================================================================");

}  // namespace

Language languageFor(char defaultLetter)
{
    return defaultLetter == 'C' || defaultLetter == 'K' ? Language::Czech : Language::English;
}

char languageLetter(Language language)
{
    return language == Language::Czech ? 'C' : 'E';
}

const Messages &messages(Language language)
{
    static const Messages en = english();
    static const Messages cs = czech();
    return language == Language::Czech ? cs : en;
}

QString grantConfirmation(Language language, Action action, const QString &user, const QString &object,
                          bool folder)
{
    const bool readWrite = action == Action::ReadWrite;
    if (language == Language::Czech) {
        const char *rights = readWrite ? "pro čtení, zápis a změny" : "pouze pro čtení";
        const char *target = folder ? "ke složce %3 a všemu, co obsahuje." : "k souboru %3.";
        return QString::fromUtf8(QByteArray("Uživatel %1 získal přístup %2 ") + target)
            .arg(user, QString::fromUtf8(rights), object);
    }
    const char *rights = readWrite ? "read, write and change" : "read-only";
    const char *target = folder ? "the folder %3 and everything in it." : "the file %3.";
    return QString(QByteArray("User %1 was granted %2 access to ") + target).arg(user, QLatin1String(rights), object);
}

QStringList failureLines(Language language, const QString &object, const QString &fileSystem)
{
    const Messages &m = messages(language);
    return {m.objectLine + object, m.failurePrefix + fileSystem + m.failureSuffix};
}

QStringList legendLines(Language language, const QString &fileSystem)
{
    QStringList lines{kHelpTop};
    if (language == Language::Czech) {
        lines << QString::fromUtf8("  Položky:  # owner: / # group:  - vlastník a skupina objektu")
              << QString::fromUtf8("            user::               - práva vlastníka")
              << QString::fromUtf8("            user:JMÉNO:          - práva uživatele JMÉNO")
              << QString::fromUtf8("            group:: / group:JMÉNO: - práva skupiny objektu / skupiny JMÉNO")
              << QString::fromUtf8("            mask::               - nejvyšší práva jmenovaných položek (#effective:)")
              << QString::fromUtf8("            other::              - práva všech ostatních")
              << QString::fromUtf8("            default:...          - položky, které zdědí nové soubory a složky")
              << QString::fromUtf8("  Přístupová práva:  r - čtení   w - zápis   x - spuštění/vstup   - - žádná");
    } else {
        lines << QStringLiteral("     Entries:  # owner: / # group:  - owner and group of the object")
              << QStringLiteral("               user::               - rights of the owner")
              << QStringLiteral("               user:NAME:           - rights of the user NAME")
              << QStringLiteral("               group:: / group:NAME: - rights of the object's group / group NAME")
              << QStringLiteral("               mask::               - most that named entries get (#effective:)")
              << QStringLiteral("               other::              - rights of everybody else")
              << QStringLiteral("               default:...          - entries new files and folders inherit")
              << QStringLiteral("     Access rights:  r - read   w - write   x - execute/enter   - - none");
    }
    lines << kHelpBottom << messages(language).fileSystem + fileSystem;
    return lines;
}

}  // namespace grantor
