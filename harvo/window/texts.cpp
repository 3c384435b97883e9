/*
 * Maps language letters to the library's languages and fills the window's texts from the library's
 * text table by number. loadedTexts and applicationTitle read whatever table was loaded last, so
 * useLanguage must succeed before they are called. useLanguage sets the library's language, then
 * Qt's, then reloads the table.
 */
#include "window/texts.h"

#include "tool/text.h"
#include "window_language.h"

#include "tavrolib/c00_frame.h"
#include "tavrolib/c07_language.h"

namespace harvo {

namespace {

QString text(int number)
{
    return tavro::panels::fromLibrary(C07_Tx(number));
}

}  // namespace

Language languageFor(char letter)
{
    // 'K' also means Czech, so letterOf(languageFor('K')) is 'C'. Any other letter, lower case
    // included, gives English.
    return letter == 'C' || letter == 'K' ? Language::Czech : Language::English;
}

char letterOf(Language language)
{
    return language == Language::Czech ? 'C' : 'E';
}

bool useLanguage(Language language)
{
    const char letter = letterOf(language);
    C07_SetJazyk(letter, 0);
    tavro::window_language::applyLanguage(letter);
    // The table is loaded only after both languages are set, so it is read in the new language.
    // Its load result is the only failure this function reports.
    return C07_TxInit(0, 0, nullptr);
}

Texts loadedTexts()
{
    // The numbers are the texts' numbers in the table. Text 10 is also read by applicationTitle,
    // so the window's caption and title stay in step.
    Texts t;
    t.title = text(10);
    t.comment = text(11);
    t.customer = text(12);
    t.customerContact = text(13);
    t.worker = text(14);
    t.workerContact = text(15);
    t.required = text(16);
    t.collect = text(17);
    t.collectSecond = text(18);
    t.view = text(19);
    t.save = text(20);
    t.utilities = text(21);
    t.send = text(22);
    t.html = text(23);
    t.systemInfo = text(24);
    t.help = text(25);
    t.insertAt = text(26);
    t.complete = text(40);
    t.connecting = text(41);
    t.connected = text(42);
    t.sending = text(43);
    t.disconnecting = text(44);
    t.filesSent = text(45);
    t.connectionError = text(46);
    t.systemInformation = text(60);
    t.logViewer = text(61);
    t.hardware = text(62);
    t.exploreFolders = text(63);
    t.ok = text(80);
    t.yes = text(81);
    t.no = text(82);
    t.explore = text(83);
    t.requiredSecond = text(84);
    t.personalData = text(85);
    t.closeQuestion = text(86);
    t.savedStart = text(87);
    t.savedEnd = text(88);
    t.noOpener = text(89);
    t.notOpened = text(90);
    t.helpNotOpened = text(91);
    t.helpMissing = text(92);
    t.saveTitle = text(100);
    t.saveFilter = text(101);
    return t;
}

QString applicationTitle()
{
    return text(10) + QLatin1Char(' ') + QString::fromLatin1(C00_FileVersionStr(nullptr, 1, nullptr, nullptr, nullptr));
}

}  // namespace harvo
