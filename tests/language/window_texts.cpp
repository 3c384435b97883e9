/*
 * Collects the texts a window shows and picks out the ones in the wrong language, for the language
 * tests. visibleTexts walks the window, its visible child widgets and all its menus, and passes
 * each text through plain and addText. One set of visited menus is shared, so a menu reached from
 * a menu bar, from a button and from the child search is walked only once. readTable loads text
 * tables into numbered maps. foreignTexts checks the shown texts against those maps first, and
 * then against the word lists and the Czech letters.
 */
#include "window_texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWidget>

#include <algorithm>
#include <set>

namespace tavro::window_texts {

namespace {

// Common words of window texts in each language; a text of the other
// language that holds one is caught even when no table lists it.
const QStringList kEnglishWords = {
    "About",  "Add",     "Apply",    "Back",     "Browse",  "Cancel",  "Close",   "Collect", "Colour",
    "Color",  "Copy",    "Delete",   "Description", "Edit", "Error",   "Exit",    "File",    "Find",
    "Finish", "Folder",  "Font",     "Height",   "Help",    "Insert",  "Install", "Language", "Loading",
    "Name",   "Next",    "Open",     "Options",  "Overwrite", "Page",  "Paste",   "Patient", "Picture",
    "Print",  "Ready",   "Redo",     "Remove",   "Report",  "Save",    "Saving",  "Select",  "Send",
    "Service", "Collector", "Customer", "Comments", "Utilities", "View",
    "Settings", "Setup", "Undo",     "User",     "Video",   "Warning", "Width",   "Yes",     "and",
    "the",    "with",    "from",     "this",     "is",      "not",     "of",      "to",      "for",
    "Load",   "Loop",    "Marks",    "Path",     "Printer", "bytes",
};
const QStringList kCzechWords = {
    "Ano",    "Jazyk",   "Konec",    "Kopie",    "Nastaveni", "Obrazek", "Otevrit", "Popis", "Soubor",
    "Storno", "Strana",  "Tisk",     "Ulozit",   "Uzivatel", "Vlozit",  "Zavrit",  "Zpet",
    "Cesta",  "Inverze", "Volby",
};
// Letters with a diacritic; any one of them in a text is enough to mark it when English is
// checked.
const QString kCzechLetters = QStringLiteral("áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ");

QString plain(QString text)
{
    // Removes each '&' that is not followed by another, so "&Save" becomes "Save" and the escaped
    // "A && B" becomes "A & B".
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return text.trimmed();
}

void addText(QStringList &texts, const QString &text)
{
    const QString cleaned = plain(text);
    // A text needs at least one letter of any script, so "", "..." and "123" are dropped.
    if (cleaned.contains(QRegularExpression(QStringLiteral("\\p{L}"))))
        texts << cleaned;
}

void addMenu(QStringList &texts, const QMenu *menu, std::set<const QMenu *> &seen)
{
    // The seen set stops a menu from being walked twice and ends the recursion when menus lead
    // back to each other.
    if (!menu || !seen.insert(menu).second)
        return;
    addText(texts, menu->title());
    for (const QAction *action : menu->actions()) {
        if (!action->isVisible() || action->isSeparator())
            continue;
        addText(texts, action->text());
        // The tool tip is compared with the cleaned action text, so one that only repeats that
        // text is not added; the empty string passed in its place is dropped by addText.
        addText(texts, action->toolTip() == plain(action->text()) ? QString() : action->toolTip());
        addMenu(texts, action->menu(), seen);
    }
}

void addWidget(QStringList &texts, const QWidget *widget, std::set<const QMenu *> &menus)
{
    addText(texts, widget->toolTip());
    // Each widget adds its tool tip and then the texts of the first kind in this chain that it
    // matches.
    if (auto *label = qobject_cast<const QLabel *>(widget))
        addText(texts, label->text());
    else if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        addText(texts, button->text());
    else if (auto *group = qobject_cast<const QGroupBox *>(widget))
        addText(texts, group->title());
    else if (auto *edit = qobject_cast<const QLineEdit *>(widget))
        addText(texts, edit->placeholderText());
    else if (auto *combo = qobject_cast<const QComboBox *>(widget)) {
        for (int i = 0; i < combo->count(); ++i)
            addText(texts, combo->itemText(i));
    } else if (auto *tabs = qobject_cast<const QTabBar *>(widget)) {
        for (int i = 0; i < tabs->count(); ++i)
            addText(texts, tabs->tabText(i));
    } else if (auto *status = qobject_cast<const QStatusBar *>(widget))
        addText(texts, status->currentMessage());
    else if (auto *bar = qobject_cast<const QMenuBar *>(widget)) {
        for (const QAction *action : bar->actions()) {
            addText(texts, action->text());
            addMenu(texts, action->menu(), menus);
        }
    } else if (auto *table = qobject_cast<const QTableWidget *>(widget)) {
        for (int i = 0; i < table->columnCount(); ++i)
            if (const QTableWidgetItem *item = table->horizontalHeaderItem(i))
                addText(texts, item->text());
    } else if (auto *tree = qobject_cast<const QTreeWidget *>(widget)) {
        if (const QTreeWidgetItem *header = tree->headerItem())
            for (int i = 0; i < header->columnCount(); ++i)
                addText(texts, header->text(i));
    }
    // This check stands apart from the chain because a button has already matched QAbstractButton
    // above; a menu among the button's children is walked through the shared set.
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        if (auto *menu = button->findChild<const QMenu *>())
            addMenu(texts, menu, menus);
}

bool holdsWord(const QString &text, const QStringList &words)
{
    // Whole words only, case-sensitive: "Tisk" is found in "Tisk sestavy" but not in "Tiskarna",
    // and "is" is not found in "This".
    for (const QString &word : words)
        if (text.contains(QRegularExpression("(?<!\\p{L})" + QRegularExpression::escape(word) + "(?!\\p{L})")))
            return true;
    return false;
}

}  // namespace

Table readTable(const QString &utf8Source)
{
    Table table;
    QFile file(utf8Source);
    if (!file.open(QIODevice::ReadOnly))
        return table;
    static const QRegularExpression line(QStringLiteral("^(\\d{5})([A-Z+@])(.)(.*)$"));
    for (const QString &text : QString::fromUtf8(file.readAll()).split('\n')) {
        const QRegularExpressionMatch match = line.match(text.trimmed());
        if (!match.hasMatch())
            continue;
        const int number = match.captured(1).toInt();
        const QChar letter = match.captured(2).front();
        QString value = match.captured(4);
        if (value.endsWith('"'))
            value.chop(1);
        // Other letters match the pattern but are ignored, and a later line for the same number
        // replaces an earlier one.
        if (letter == 'C' || letter == '+')
            table.czech[number] = value;
        if (letter == 'E' || letter == '+')
            table.english[number] = value;
    }
    return table;
}

QStringList visibleTexts(const QWidget *window)
{
    QStringList texts;
    std::set<const QMenu *> menus;
    addText(texts, window->windowTitle());
    addWidget(texts, window, menus);
    for (const QWidget *child : window->findChildren<const QWidget *>()) {
        // isVisibleTo judges visibility relative to window, so children of a window that is not
        // shown yet still count.
        if (!child->isVisibleTo(window))
            continue;
        if (child->isWindow())
            addText(texts, child->windowTitle());
        addWidget(texts, child, menus);
    }
    // Menus are taken here with no visibility test, because a popup menu stays hidden until it
    // opens.
    for (const QMenu *menu : window->findChildren<const QMenu *>())
        addMenu(texts, menu, menus);
    texts.removeDuplicates();
    return texts;
}

QStringList foreignTexts(const QStringList &shown, char letter, const std::vector<Table> &tables,
                         const QStringList &allowed)
{
    const bool czech = letter == 'C';
    QStringList own;
    QStringList foreignEntries;
    for (const Table &table : tables) {
        const auto &mine = czech ? table.czech : table.english;
        const auto &theirs = czech ? table.english : table.czech;
        for (const auto &[number, text] : mine)
            own << plain(text);
        // An entry of the other language is listed only where this language has no text for that
        // number or a different one, so a text that is the same in both is never listed.
        for (const auto &[number, text] : theirs) {
            auto same = mine.find(number);
            if (same == mine.end() || plain(same->second) != plain(text))
                foreignEntries << plain(text);
        }
    }
    QStringList foreign;
    for (const QString &text : shown) {
        if (allowed.contains(text))
            continue;
        // A text that this language also uses, for any number, is not flagged by the tables.
        if (foreignEntries.contains(text) && !own.contains(text)) {
            foreign << text;
            continue;
        }
        if (own.contains(text))
            continue;
        // A Czech window is checked only for English words; an English window is checked for Czech
        // words and for any Czech diacritic letter.
        const bool otherWords = czech ? holdsWord(text, kEnglishWords)
                                      : (holdsWord(text, kCzechWords) ||
                                         std::any_of(text.begin(), text.end(),
                                                     [](QChar c) { return kCzechLetters.contains(c); }));
        if (otherWords)
            foreign << text;
    }
    return foreign;
}

}  // namespace tavro::window_texts
