#include "window/texts.h"

namespace grantor {

namespace {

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
    t.browseTip = QStringLiteral("Choose a folder");
    t.browseTitle = QStringLiteral("Set access rights for object");
    t.systemTooOld = QStringLiteral(
        "Unable to run Grantor!\nOperating system incompatibility!\nMS Windows XP (or higher) required!");
    t.accessOf = QStringLiteral("Access rights of ");
    t.ownerGroup = QStringLiteral("Owner: %1     Group: %2     File system: %3");
    t.entryColumn = QStringLiteral("Entry");
    t.whoColumn = QStringLiteral("Who");
    t.rightsColumn = QStringLiteral("Rights");
    t.defaultsLabel = QStringLiteral("Inherited by new files and subfolders (default entries):");
    t.noDefaults = QStringLiteral("None: new files and subfolders get no inherited entries.");
    t.close = QStringLiteral("Close");
    t.ownerEntry = QStringLiteral("Owner");
    t.userEntry = QStringLiteral("User");
    t.owningGroupEntry = QStringLiteral("Owner's group");
    t.groupEntry = QStringLiteral("Group");
    t.maskEntry = QStringLiteral("Most for users and groups");
    t.otherEntry = QStringLiteral("Everybody else");
    t.read = QStringLiteral("read");
    t.write = QStringLiteral("write");
    t.execute = QStringLiteral("run/enter");
    t.none = QStringLiteral("none");
    t.effective = QStringLiteral("effective: ");
    return t;
}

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
    t.browseTip = QString::fromUtf8("Vybrat složku");
    t.browseTitle = QString::fromUtf8("Nastavit přístupová práva pro objekt");
    t.systemTooOld = QString::fromUtf8(
        "Grantor nelze spustit!\nOperační systém je nekompatibilní!\nJsou vyžadována MS Windows XP (nebo vyšší).");
    t.accessOf = QString::fromUtf8("Přístupová práva objektu ");
    t.ownerGroup = QString::fromUtf8("Vlastník: %1     Skupina: %2     Systém souborů: %3");
    t.entryColumn = QString::fromUtf8("Položka");
    t.whoColumn = QString::fromUtf8("Kdo");
    t.rightsColumn = QString::fromUtf8("Práva");
    t.defaultsLabel = QString::fromUtf8("Zdědí nové soubory a podsložky (výchozí položky):");
    t.noDefaults = QString::fromUtf8("Žádné: nové soubory a podsložky nedědí žádné položky.");
    t.close = QString::fromUtf8("Zavřít");
    t.ownerEntry = QString::fromUtf8("Vlastník");
    t.userEntry = QString::fromUtf8("Uživatel");
    t.owningGroupEntry = QString::fromUtf8("Skupina vlastníka");
    t.groupEntry = QString::fromUtf8("Skupina");
    t.maskEntry = QString::fromUtf8("Nejvýše pro uživatele a skupiny");
    t.otherEntry = QString::fromUtf8("Všichni ostatní");
    t.read = QString::fromUtf8("čtení");
    t.write = QString::fromUtf8("zápis");
    t.execute = QString::fromUtf8("spuštění/vstup");
    t.none = QString::fromUtf8("žádná");
    t.effective = QString::fromUtf8("účinně: ");
    return t;
}

}  // namespace

const Texts &texts(Language language)
{
    static const Texts en = english();
    static const Texts cs = czech();
    return language == Language::Czech ? cs : en;
}

QString mainCaption(Language language, const QString &userName)
{
    const Texts &t = texts(language);
    return userName.isEmpty() ? t.title : t.title + t.currentUser + userName + QLatin1Char(']');
}

}  // namespace grantor
