/*
 * Connects an editor to the table operations: fill builds the Table submenu once and on each call
 * enables its items for the cursor's place, and an item calls run, which applies the operation to
 * a copy of the editor's cursor and hands the moved cursor back, or beeps. InsertTable instead
 * opens one window-modal dialog whose acceptance calls insertTable with the chosen counts.
 */
#include "library/tables/table_menu.h"

#include "library/tables/table_edit.h"
#include "library/texts.h"
#include "rtf/table.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QTextTable>

namespace scribo::tables {

namespace {

struct Item {
    TableCommand command;
    int text;
    bool inTable;  // offered only with the cursor in a table
};

// fill looks an item up by kItems[command value], so the entries must stay in the order of
// TableCommand.
constexpr Item kItems[] = {
    {TableCommand::InsertTable, text::InsertTable, false}, {TableCommand::RowAbove, text::RowAbove, true},
    {TableCommand::RowBelow, text::RowBelow, true},        {TableCommand::ColumnLeft, text::ColumnLeft, true},
    {TableCommand::ColumnRight, text::ColumnRight, true},  {TableCommand::RemoveRows, text::RemoveRows, true},
    {TableCommand::RemoveColumns, text::RemoveColumns, true}, {TableCommand::Merge, text::MergeCells, true},
    {TableCommand::Split, text::SplitCell, true},          {TableCommand::BordersOn, text::BordersOn, true},
    {TableCommand::BordersOff, text::BordersOff, true},
};

}  // namespace

InsertTableDialog::InsertTableDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InsertTableDialog"));
    setWindowTitle(tx(text::InsertTableTitle));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *form = new QFormLayout(this);
    rows_ = new QSpinBox;
    rows_->setObjectName(QStringLiteral("Rows"));
    // The spin boxes use the same limits insertTable clamps to, and start at 2 × 2.
    rows_->setRange(1, static_cast<int>(rtf::kMaxRows));
    rows_->setValue(2);
    columns_ = new QSpinBox;
    columns_->setObjectName(QStringLiteral("Columns"));
    columns_->setRange(1, static_cast<int>(rtf::kMaxCells));
    columns_->setValue(2);
    form->addRow(tx(text::TableRows), rows_);
    form->addRow(tx(text::TableColumns), columns_);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(tx(text::GdtOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(tx(text::Cancel));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

TableMenu::TableMenu(QTextEdit *editor) : editor_(editor) {}

void TableMenu::fill(QMenu *menu)
{
    // The submenu is built on the first call only, into that call's menu; later calls only change
    // which items are enabled.
    if (!submenu_) {
        submenu_ = menu->addMenu(tx(text::TableMenu));
        submenu_->setObjectName(QStringLiteral("TableMenu"));
        for (const Item &item : kItems) {
            QAction *action = submenu_->addAction(tx(item.text));
            // The action keeps its command's value, which the loop below uses to find its Item.
            action->setData(static_cast<int>(item.command));
            // With editor_ as the context the connection ends when the editor is destroyed.
            QObject::connect(action, &QAction::triggered, editor_, [this, command = item.command] { run(command); });
        }
    }
    QTextCursor cursor = editor_->textCursor();
    bool inTable = tableAt(cursor) != nullptr;
    int row = -1, rows = 0, column = 0, columns = 0;
    cursor.selectedTableCells(&row, &rows, &column, &columns);
    for (QAction *action : submenu_->actions()) {
        auto command = static_cast<TableCommand>(action->data().toInt());
        const Item &item = kItems[static_cast<int>(command)];
        bool enabled = !item.inTable || inTable;
        if (command == TableCommand::Merge)
            enabled = enabled && row >= 0 && rows * columns > 1;
        // Split is only still enabled when the cursor is in a table, so tableAt is not null here;
        // it needs a cell spanning more than one row or column, as splitCell does.
        if (command == TableCommand::Split && enabled) {
            QTextTableCell cell = tableAt(cursor)->cellAt(cursor);
            enabled = cell.rowSpan() > 1 || cell.columnSpan() > 1;
        }
        // Protection is not tested here: such a command stays enabled and beeps in run.
        action->setEnabled(enabled && !editor_->isReadOnly());
    }
}

InsertTableDialog *TableMenu::dialog() const
{
    // dialog_ is a QPointer and the dialog deletes itself when closed, so this turns null once it
    // is gone.
    return dialog_;
}

bool TableMenu::run(TableCommand command)
{
    // A read-only editor refuses every command without a beep.
    if (editor_->isReadOnly())
        return false;
    QTextCursor cursor = editor_->textCursor();
    Outcome outcome = Outcome::NothingToDo;
    switch (command) {
    case TableCommand::InsertTable: {
        if (dialog_) {
            dialog_->raise();
            return true;
        }
        auto *ask = new InsertTableDialog(editor_->window());
        dialog_ = ask;
        // The counts are read when OK is pressed, and the table goes in at the editor's cursor of
        // that moment.
        QObject::connect(ask, &QDialog::accepted, editor_,
                         [this, ask] { insertTable(ask->rows()->value(), ask->columns()->value()); });
        ask->setWindowModality(Qt::WindowModal);
        ask->show();
        return true;
    }
    case TableCommand::RowAbove: outcome = insertRow(cursor, false); break;
    case TableCommand::RowBelow: outcome = insertRow(cursor, true); break;
    case TableCommand::ColumnLeft: outcome = insertColumn(cursor, false); break;
    case TableCommand::ColumnRight: outcome = insertColumn(cursor, true); break;
    case TableCommand::RemoveRows: outcome = removeRows(cursor); break;
    case TableCommand::RemoveColumns: outcome = removeColumns(cursor); break;
    case TableCommand::Merge: outcome = mergeCells(cursor); break;
    case TableCommand::Split: outcome = splitCell(cursor); break;
    case TableCommand::BordersOn: outcome = setBorders(cursor, true); break;
    case TableCommand::BordersOff: outcome = setBorders(cursor, false); break;
    }
    // On failure the editor's cursor is left as it was, since only the copy was moved.
    if (outcome != Outcome::Done) {
        QApplication::beep();
        return false;
    }
    editor_->setTextCursor(cursor);
    return true;
}

// The new table's columns share the width the text is laid out in.
void TableMenu::insertTable(int rows, int columns)
{
    QTextCursor cursor = editor_->textCursor();
    QTextDocument *document = editor_->document();
    // Without a set text width the viewport's width is used; the document margin on both sides and
    // 2 more pixels are taken off, e.g. 800 with margin 4 gives 790.
    double width = document->textWidth() > 0 ? document->textWidth() : editor_->viewport()->width();
    width -= 2 * document->documentMargin() + 2;
    if (tables::insertTable(cursor, rows, columns, width) != Outcome::Done) {
        QApplication::beep();
        return;
    }
    editor_->setTextCursor(cursor);
}

}  // namespace scribo::tables
