/*
 * Builds a find or replace dialog on a three-column grid: labels in the first column, text fields
 * and option boxes in the second, buttons in the third. The buttons call findNext, replaceOne and
 * replaceEvery only when these callbacks are set, so the owner wires the search by assigning them;
 * Cancel rejects. Only a Replace dialog gets the replacement field and its two buttons, which is
 * why replacement() checks for null.
 */
#include "library/find_dialog.h"

#include "library/texts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace scribo {

namespace {

QPushButton *addButton(QGridLayout *grid, int row, const QString &text, const char *name)
{
    auto *button = new QPushButton(text);
    button->setObjectName(QLatin1String(name));
    // With no auto-default, Enter triggers only Find Next, the one default button.
    button->setAutoDefault(false);
    grid->addWidget(button, row, 2);
    return button;
}

}  // namespace

FindDialog::FindDialog(Kind kind, QWidget *parent) : QDialog(parent), kind_(kind)
{
    setObjectName(kind == Find ? QStringLiteral("FindDialog") : QStringLiteral("ReplaceDialog"));
    setWindowTitle(kind == Find ? tx(text::FindTitle) : tx(text::ReplaceTitle));
    auto *grid = new QGridLayout(this);
    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("SearchText"));
    grid->addWidget(new QLabel(tx(text::FindWhat)), 0, 0);
    grid->addWidget(search_, 0, 1);
    // In the replace dialog the option boxes move down one row, below the replacement field.
    int row = 1;
    if (kind == Replace) {
        replacement_ = new QLineEdit;
        replacement_->setObjectName(QStringLiteral("ReplaceText"));
        grid->addWidget(new QLabel(tx(text::ReplaceWith)), row, 0);
        grid->addWidget(replacement_, row++, 1);
    }
    wholeWord_ = new QCheckBox(tx(text::WholeWord));
    wholeWord_->setObjectName(QStringLiteral("WholeWord"));
    matchCase_ = new QCheckBox(tx(text::MatchCase));
    matchCase_->setObjectName(QStringLiteral("MatchCase"));
    grid->addWidget(wholeWord_, row++, 1);
    grid->addWidget(matchCase_, row++, 1);

    QPushButton *next = addButton(grid, 0, tx(text::FindNext), "FindNext");
    next->setDefault(true);
    connect(next, &QPushButton::clicked, this, [this] {
        if (findNext)
            findNext();
    });
    int buttonRow = 1;
    if (kind == Replace) {
        connect(addButton(grid, buttonRow++, tx(text::ReplaceButton), "Replace"), &QPushButton::clicked, this, [this] {
            if (replaceOne)
                replaceOne();
        });
        connect(addButton(grid, buttonRow++, tx(text::ReplaceAll), "ReplaceAll"), &QPushButton::clicked, this, [this] {
            if (replaceEvery)
                replaceEvery();
        });
    }
    connect(addButton(grid, buttonRow, tx(text::Cancel), "Cancel"), &QPushButton::clicked, this, &QDialog::reject);
}

void FindDialog::setSearchText(const QString &text)
{
    search_->setText(text);
    // The text is selected so that typing replaces it.
    search_->selectAll();
}

QString FindDialog::searchText() const
{
    return search_->text();
}

QString FindDialog::replacement() const
{
    return replacement_ ? replacement_->text() : QString();
}

SearchOptions FindDialog::options() const
{
    return {wholeWord_->isChecked(), matchCase_->isChecked()};
}

}  // namespace scribo
