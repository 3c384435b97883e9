// The table part of an editor window: the "Table" submenu of the text's
// context menu, the table commands of the keys, and the small dialog that
// asks for the rows and columns of a new table. Each command runs the
// widget-free operation of table_edit.h at the text's cursor; one that
// would change protected text beeps. The texts are the editor's (texts.h).
#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>

class QMenu;
class QSpinBox;
class QTextEdit;

namespace scribo::tables {

enum class TableCommand {
    InsertTable,  // asks for rows and columns
    RowAbove,
    RowBelow,
    ColumnLeft,
    ColumnRight,
    RemoveRows,
    RemoveColumns,
    Merge,
    Split,
    BordersOn,
    BordersOff,
};

// Rows × columns of a new table; OK inserts it (the dialog is modal for
// the user and deletes itself when closed).
class InsertTableDialog : public QDialog {
public:
    explicit InsertTableDialog(QWidget *parent);
    QSpinBox *rows() const { return rows_; }
    QSpinBox *columns() const { return columns_; }

private:
    QSpinBox *rows_;
    QSpinBox *columns_;
};

class TableMenu {
public:
    explicit TableMenu(QTextEdit *editor);

    // Adds the "Table" submenu at the end of `menu` (once), its items
    // enabled for the cursor's place.
    void fill(QMenu *menu);
    // True when the command changed the text (InsertTable: the dialog opened).
    bool run(TableCommand command);
    // The open dialog of InsertTable, or null.
    InsertTableDialog *dialog() const;

private:
    void insertTable(int rows, int columns);

    QTextEdit *editor_;
    QMenu *submenu_ = nullptr;
    QPointer<InsertTableDialog> dialog_;
};

}  // namespace scribo::tables
