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
    t.systemTooOld = QStringLiteral(
        "Unable to run Grantor!\nOperating system incompatibility!\nMS Windows XP (or higher) required!");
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
    t.systemTooOld = QString::fromUtf8(
        "Grantor nelze spustit!\nOperační systém je nekompatibilní!\nJsou vyžadována MS Windows XP (nebo vyšší).");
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
