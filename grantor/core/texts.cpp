/*
 * Holds every user-facing text of grantor, one table per language, plus the help legend that
 * precedes an access listing. Each table is built once on first use by texts(), and all other
 * functions read from it, so callers never handle raw strings. languageFor and languageLetter map
 * between the library's language letters and the Language enum. The caption, failure lines and
 * legend are assembled from the same table, so a wording change is made in english() or czech()
 * only.
 */
#include "core/texts.h"

namespace grantor {

namespace {

// Fills every field of Texts, so lookups never meet an empty English text.
Texts english()
{
    Texts t;
    t.title = QStringLiteral("Grantor");
    t.panelTitle = QStringLiteral(" Grantor");
    t.currentUser = QStringLiteral(" [Current user: ");
    t.adminNote = QStringLiteral("This program has to be run under the administrator account!");
    t.responsibility = QStringLiteral("Producer has NO RESPONSIBILITY for your use of this software!!! ");
    t.userLabel = QStringLiteral("Set access rights for user:");
    t.objectLabel = QStringLiteral("Set access rights for object:");
    t.info = QStringLiteral("Info");
    t.readWrite = QStringLiteral("R/W/Change Access");
    t.readOnly = QStringLiteral("Read Only Access");
    t.exit = QStringLiteral("Exit");
    t.systemTooOld = QStringLiteral(
        "Unable to run Grantor!\nOperating system incompatibility!\nMS Windows XP (or higher) required!");
    t.noObject = QStringLiteral("Specified object doesn's exist!");
    t.noUser = QStringLiteral("User name is not defined!");
    t.badUser = QStringLiteral("User name is not valid or not known to this system!");
    t.objectLine = QStringLiteral("Object: ");
    t.failurePrefix = QStringLiteral("Unable to complete the action for ");
    t.failureSuffix = QStringLiteral(" file system!");
    t.fileSystem = QStringLiteral("File system: ");
    return t;
}

// Must fill the same fields as english(); any field left out stays an empty QString in the Czech
// table.
Texts czech()
{
    Texts t;
    t.title = QStringLiteral("Grantor");
    t.panelTitle = QStringLiteral(" Grantor");
    t.currentUser = QString::fromUtf8(" [Aktuální uživatel: ");
    t.adminNote = QString::fromUtf8("Tento program musí být spuštěn z prostředí administrátora!");
    t.responsibility = QString::fromUtf8("Výrobce NENESE ODPOVĚDNOST za použití tohoto programu!!!");
    t.userLabel = QString::fromUtf8("Nastavit přístupová práva pro uživatele:");
    t.objectLabel = QString::fromUtf8("Nastavit přístupová práva pro objekt:");
    t.info = QStringLiteral("Info");
    t.readWrite = QString::fromUtf8("Čtení/Zápis/Změna");
    t.readOnly = QString::fromUtf8("Pouze čtení");
    t.exit = QStringLiteral("Konec");
    t.systemTooOld = QString::fromUtf8(
        "Grantor nelze spustit!\nOperační systém je nekompatibilní!\nJsou vyžadována MS Windows XP (nebo vyšší).");
    t.noObject = QString::fromUtf8("Specifikovaný objekt (složka, soubor) neexistuje!");
    t.noUser = QString::fromUtf8("Není definováno uživatelské jméno!");
    t.badUser = QString::fromUtf8("Uživatelské jméno je neplatné nebo je systém nezná!");
    t.objectLine = QStringLiteral("Objekt: ");
    t.failurePrefix = QString::fromUtf8("Pro systém souborů ");
    t.failureSuffix = QString::fromUtf8(" nelze požadovanou akci provést!");
    t.fileSystem = QString::fromUtf8("Systém souborů: ");
    return t;
}

// The top and bottom frames of the legend are shared by both languages; only the lines between
// them are translated.
const QString kHelpTop = QStringLiteral(
    "Grantor Quick Help ===============================================================");
const QString kHelpBottom = QStringLiteral(
    "=================================================================================");

}  // namespace

// Any letter other than 'C' or 'K', including zero, falls back to English.
Language languageFor(char defaultLetter)
{
    return defaultLetter == 'C' || defaultLetter == 'K' ? Language::Czech : Language::English;
}

char languageLetter(Language language)
{
    return language == Language::Czech ? 'C' : 'E';
}

// Both tables are function-local statics: built on the first call, never rebuilt, and the returned
// references stay valid for the whole program.
const Texts &texts(Language language)
{
    static const Texts en = english();
    static const Texts cs = czech();
    return language == Language::Czech ? cs : en;
}

// With the name "ann" the English caption reads "Grantor [Current user: ann]".
QString mainCaption(Language language, const QString &userName)
{
    const Texts &t = texts(language);
    return userName.isEmpty() ? t.title : t.title + t.currentUser + userName + QLatin1Char(']');
}

// The prefix and suffix surround the file system name, so each language can put it where its
// grammar needs: English "Unable to complete the action for proc file system!", Czech "Pro systém
// souborů proc nelze požadovanou akci provést!".
QStringList failureLines(Language language, const QString &object, const QString &fileSystem)
{
    const Texts &t = texts(language);
    return {t.objectLine + object, t.failurePrefix + fileSystem + t.failureSuffix};
}

QStringList legendLines(Language language, const QString &fileSystem)
{
    // 11 lines in total: the top frame, eight notation lines, the bottom frame, and the file
    // system line.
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
    // The file system line is always last, directly above the listing, so callers can find it at
    // index 10.
    lines << kHelpBottom << texts(language).fileSystem + fileSystem;
    return lines;
}

}  // namespace grantor
