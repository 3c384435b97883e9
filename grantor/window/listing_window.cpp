/*
 * Builds the listing form, which shows one object's access list as two read-only tables, its own
 * entries and its inherited defaults, or else a failure text. rightsInWords turns a three-letter
 * rights code into words, and fill uses it with entryKind and entryWho to write one row per entry.
 * showListing and showFailure each set which parts are visible, so the same window can show a
 * listing after a failure and the reverse; each call replaces the previous contents.
 */
#include "window/listing_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace grantor {

namespace {

constexpr QChar kBreak(0x200B);
constexpr int kCellPadding = 2;  // above and below a row's line of text  // a zero-width space: a long path may wrap after '/'

// For "/data/exam.dat" each of the two slashes keeps its place and gains an invisible break point
// after it.
QString breakable(QString path)
{
    return path.replace(QLatin1Char('/'), QString(QLatin1Char('/')) + kBreak);
}

QLabel *label(const QString &name, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    // Word wrap is on for every label, which is what lets the break points from breakable take
    // effect.
    l->setWordWrap(true);
    return l;
}

QTableWidget *table(const QString &name, const Texts &t, QWidget *parent)
{
    auto *table = new QTableWidget(0, 3, parent);
    table->setObjectName(name);
    table->setHorizontalHeaderLabels({t.entryColumn, t.whoColumn, t.rightsColumn});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One line of text per entry; what does not fit is elided, and the
    // tool tip gives the tool's own notation.
    table->setWordWrap(false);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QHeaderView *rows = table->verticalHeader();
    // Rows are fixed at one line spacing plus 2 pixels above and below: with a line spacing of 17
    // each row is 21 pixels, which the tests accept since it is at least 17 and under 34.
    const int lineHeight = table->fontMetrics().lineSpacing() + 2 * kCellPadding;
    rows->setMinimumSectionSize(lineHeight);
    rows->setDefaultSectionSize(lineHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView *header = table->horizontalHeader();
    // The kind and who columns shrink to their content and the rights column takes the rest; with
    // the horizontal scroll bar off, long rights text is elided instead of scrolled.
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    return table;
}

QString entryKind(const Texts &t, const AclEntry &entry)
{
    // An entry with a qualifier is a named user or group entry; without one it is the owner's or
    // the owning group's.
    const bool named = !entry.qualifier.isEmpty();
    switch (entry.tag) {
    case AclEntry::Tag::User:
        return named ? t.userEntry : t.ownerEntry;
    case AclEntry::Tag::Group:
        return named ? t.groupEntry : t.owningGroupEntry;
    case AclEntry::Tag::Mask:
        return t.maskEntry;
    case AclEntry::Tag::Other:
        // Other breaks out to the return after the switch, which also serves any tag the cases do
        // not list.
        break;
    }
    return t.otherEntry;
}

// Who an entry is for: the named user or group, else the object's owner or group.
QString entryWho(const AclListing &listing, const AclEntry &entry)
{
    if (!entry.qualifier.isEmpty())
        return entry.qualifier;
    switch (entry.tag) {
    case AclEntry::Tag::User:
        return listing.owner;
    case AclEntry::Tag::Group:
        return listing.group;
    default:
        // Mask and other entries name nobody, so their cell is empty.
        return {};
    }
}

}  // namespace

QString rightsInWords(Language language, const QString &rights, const QString &effective)
{
    const Texts &t = texts(language);
    // Only the first three characters count, in the order read, write, execute, and any character
    // other than '-' grants that right: "r-x" gives read and execute, while "---" or an empty code
    // gives t.none.
    auto words = [&t](const QString &code) {
        QStringList list;
        const QString *names[] = {&t.read, &t.write, &t.execute};
        for (qsizetype i = 0; i < code.size() && i < 3; ++i)
            if (code[i] != QLatin1Char('-'))
                list << *names[i];
        return list.isEmpty() ? t.none : list.join(QStringLiteral(", "));
    };
    QString text = words(rights);
    // An effective code is appended in parentheses after t.effective: rights "rw-" with effective
    // "r--" give "read, write (effective: read)" in English.
    if (!effective.isEmpty())
        text += QStringLiteral(" (") + t.effective + words(effective) + QLatin1Char(')');
    return text;
}

ListingWindow::ListingWindow(Language language, const QString &caption, QWidget *parent)
    : QDialog(parent), language_(language)
{
    const Texts &t = texts(language);
    setObjectName(QStringLiteral("FormTxt"));
    setWindowTitle(caption);
    // The default size the tests check the tables against.
    resize(700, 600);

    LabelResult = label(QStringLiteral("LabelResult"), this);
    LabelResult->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabelObject = label(QStringLiteral("LabelObject"), this);
    QFont bold = LabelObject->font();
    bold.setBold(true);
    LabelObject->setFont(bold);
    LabelFacts = label(QStringLiteral("LabelFacts"), this);
    TableAccess = table(QStringLiteral("TableAccess"), t, this);
    LabelDefaults = label(QStringLiteral("LabelDefaults"), this);
    TableDefaults = table(QStringLiteral("TableDefaults"), t, this);
    ButtonClose = new QPushButton(t.close, this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    ButtonClose->setDefault(true);
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LabelResult);
    layout->addWidget(LabelObject);
    layout->addWidget(LabelFacts);
    // Both tables get stretch 1, so they share the spare height equally when both are visible.
    layout->addWidget(TableAccess, 1);
    layout->addWidget(LabelDefaults);
    layout->addWidget(TableDefaults, 1);
    layout->addLayout(buttons);
}

void ListingWindow::fill(QTableWidget *table, const AclListing &listing, const std::vector<AclEntry> &entries)
{
    const Texts &t = texts(language_);
    // Setting the row count first drops rows left by a longer earlier listing; every cell then
    // gets a new item, so nothing of the previous contents remains.
    table->setRowCount(static_cast<int>(entries.size()));
    for (int row = 0; row < table->rowCount(); ++row) {
        const AclEntry &entry = entries[static_cast<std::size_t>(row)];
        const QString cells[] = {entryKind(t, entry), entryWho(listing, entry),
                                 rightsInWords(language_, entry.rights, entry.effective)};
        for (int column = 0; column < 3; ++column) {
            auto *item = new QTableWidgetItem(cells[column]);
            // The tool's own notation, for those who know it.
            item->setToolTip(entry.rights);
            table->setItem(row, column, item);
        }
    }
}

void ListingWindow::showListing(const AclListing &listing, const QString &fileSystem, bool folder,
                                const QString &confirmation)
{
    const Texts &t = texts(language_);
    // An empty confirmation hides the result label, as for a plain info listing.
    LabelResult->setText(confirmation);
    LabelResult->setStyleSheet(QStringLiteral("QLabel { color: #1b6e20; font-weight: bold; }"));
    LabelResult->setVisible(!confirmation.isEmpty());
    LabelObject->setText(t.accessOf + breakable(listing.object));
    LabelObject->show();
    LabelFacts->setText(t.ownerGroup.arg(listing.owner, listing.group, fileSystem));
    LabelFacts->show();
    fill(TableAccess, listing, listing.entries);
    TableAccess->show();
    // The defaults table is filled even for a file, so its rows always belong to this listing;
    // visibility alone decides whether it is seen.
    fill(TableDefaults, listing, listing.defaults);
    LabelDefaults->setText(listing.defaults.empty() ? t.noDefaults : t.defaultsLabel);
    // The defaults label shows only for folders, reading noDefaults when there are none, and the
    // table only when a folder has defaults.
    LabelDefaults->setVisible(folder);
    TableDefaults->setVisible(folder && !listing.defaults.empty());
}

void ListingWindow::showFailure(const QString &lines)
{
    // The failure text gets break points after slashes, like an object path, so long paths in it
    // wrap.
    LabelResult->setText(breakable(lines));
    LabelResult->setStyleSheet(QStringLiteral("QLabel { color: #b71c1c; font-weight: bold; }"));
    LabelResult->show();
    // Every other part is hidden; showListing shows them again for the next listing.
    for (QWidget *part : {static_cast<QWidget *>(LabelObject), static_cast<QWidget *>(LabelFacts),
                          static_cast<QWidget *>(TableAccess), static_cast<QWidget *>(LabelDefaults),
                          static_cast<QWidget *>(TableDefaults)})
        part->hide();
}

}  // namespace grantor
