/*
 * Builds each language's texts from numbered entries of the text table and caches them per
 * language. Every later call for that language returns the same object. The main caption is
 * assembled from those cached texts.
 */
#include "window/texts.h"

#include "access/text_table.h"

#include <map>

namespace grantor {

namespace {

Texts fromTable(Language language)
{
    auto tx = [language](int number) { return tableText(language, number); };
    Texts t;
    t.title = tx(2);
    // Entry 3 carries a leading blank for other uses; a title has none.
    t.panelTitle = tx(3).trimmed();
    t.currentUser = tx(4);
    t.adminNote = tx(5);
    t.responsibility = tx(6);
    t.userLabel = tx(7);
    t.objectLabel = tx(8);
    t.info = tx(9);
    t.readWrite = tx(10);
    t.readOnly = tx(11);
    t.exit = tx(12);
    t.browseTip = tx(13);
    t.browseTitle = tx(14);
    // Three table entries joined by newlines become the three-line message of the start check.
    t.systemTooOld = tx(15) + QLatin1Char('\n') + tx(16) + QLatin1Char('\n') + tx(17);
    t.help = tx(18);
    t.accessOf = tx(20);
    t.ownerGroup = tx(21);
    t.entryColumn = tx(22);
    t.whoColumn = tx(23);
    t.rightsColumn = tx(24);
    t.defaultsLabel = tx(25);
    t.noDefaults = tx(26);
    t.close = tx(27);
    t.ownerEntry = tx(28);
    t.userEntry = tx(29);
    t.owningGroupEntry = tx(30);
    t.groupEntry = tx(31);
    t.maskEntry = tx(32);
    t.otherEntry = tx(33);
    t.read = tx(34);
    t.write = tx(35);
    t.execute = tx(36);
    t.none = tx(37);
    t.effective = tx(38);
    t.helpNotShown = tx(70);
    t.helpFileIs = tx(71);
    t.noHelpFile = tx(72);
    return t;
}

}  // namespace

const Texts &texts(Language language)
{
    // Filled on the first call for each language. Entries are never erased and std::map nodes do
    // not move, so returned references stay valid.
    static std::map<Language, Texts> read;
    auto found = read.find(language);
    if (found == read.end())
        found = read.emplace(language, fromTable(language)).first;
    return found->second;
}

QString mainCaption(Language language, const QString &userName)
{
    const Texts &t = texts(language);
    // An empty name gives the bare title. Otherwise the result is title + currentUser + NAME +
    // "]".
    return userName.isEmpty() ? t.title : t.title + t.currentUser + userName + QLatin1Char(']');
}

}  // namespace grantor
