#include "window/texts.h"

#include "tavrolib/c00_frame.h"

namespace harvo {

Language languageFor(char letter)
{
    return letter == 'C' || letter == 'K' ? Language::Czech : Language::English;
}

const Texts &texts(Language language)
{
    static const Texts english{
        QStringLiteral("Comments, messages, problem description..."),
        QStringLiteral("Customer *"),
        QStringLiteral("Customer contact (e-mail, phone...) *"),
        QStringLiteral("Service worker *"),
        QStringLiteral("Service worker contact *"),
        QStringLiteral("Items with * are required."),
        QStringLiteral("Please, fill-in these items before collecting of service data."),
        QStringLiteral("Collect"),
        QStringLiteral("service data"),
        QStringLiteral("View"),
        QStringLiteral("Save"),
        QStringLiteral("Utilities"),
        QStringLiteral("Send"),
        QStringLiteral("Service log saved to file:\n\n"),
        QStringLiteral("\n\nSend the file to authorized customer service."),
        QStringLiteral("HTML output"),
        QStringLiteral("Add system information export"),
        QStringLiteral("SERVICE DATA COLLECTING IS COMPLETE"),
        QStringLiteral("Delete eventual personal data from the output file?"),
        QStringLiteral("Yes"),
        QStringLiteral("No"),
        QStringLiteral("Explore..."),
        QStringLiteral("Explore folders..."),
        QStringLiteral("Close the window? What was typed will be lost."),
        QStringLiteral("Nothing can be opened: the desktop opener is not installed:\n\n    "),
        QStringLiteral("The desktop did not open:\n\n    "),
    };
    static const Texts czech{
        QStringLiteral("Komentáře, zprávy, popis problémů..."),
        QStringLiteral("Uživatel *"),
        QStringLiteral("Kontakt na uživatele (e-mail, telefon...) *"),
        QStringLiteral("Servisní pracovník *"),
        QStringLiteral("Kontakt na servisního pracovníka *"),
        QStringLiteral("Položky označené * jsou povinné."),
        QStringLiteral("Vyplňte prosím tyto položky před shromážděním servisních dat."),
        QStringLiteral("Shromáždit"),
        QStringLiteral("servisní data"),
        QStringLiteral("Zobrazit"),
        QStringLiteral("Uložit"),
        QStringLiteral("Utility"),
        QStringLiteral("Odeslat"),
        QStringLiteral("Servisní informace byly uloženy do souboru:\n\n"),
        QStringLiteral("\n\nSoubor pošlete autorizovanému servisnímu středisku."),
        QStringLiteral("Výstup v HTML"),
        QStringLiteral("Přidat export systémových informací"),
        QStringLiteral("SHROMAŽĎOVÁNÍ SERVISNÍCH INFORMACÍ JE HOTOVO"),
        QStringLiteral("Odstranit případné osobní údaje z výsledného souboru?"),
        QStringLiteral("Ano"),
        QStringLiteral("Ne"),
        QStringLiteral("Prozkoumat..."),
        QStringLiteral("Prozkoumat složky..."),
        QStringLiteral("Zavřít okno? Vyplněné údaje se ztratí."),
        QStringLiteral("Nelze nic otevřít: není nainstalován program pro otevírání souborů:\n\n    "),
        QStringLiteral("Systém neotevřel:\n\n    "),
    };
    return language == Language::Czech ? czech : english;
}

QString applicationTitle()
{
    return QStringLiteral("TAVRO Service Data Collector ") +
           QString::fromLatin1(C00_FileVersionStr(nullptr, 1, nullptr, nullptr, nullptr));
}

}  // namespace harvo
