// The GDT item list (TFormGdt): a grid of the items of the item file with
// their check state. Checking an item adds its protected item line to the
// text of the editor that opened the list, unchecking deletes the lines
// that hold it; "Zrušit vše" unchecks all; "OK" writes the item file.
// The rows and check states are read once and kept for the library's
// life; the window itself is made for each opening, modal for the user.
#pragma once

#include "library/gdt_items.h"

#include <QDialog>

#include <functional>
#include <vector>

class QTableWidget;
class QPushButton;

namespace scribo {

// What the list does to the text of its editor.
struct GdtTarget {
    std::function<bool(const QString &part)> hasLine;             // a text line contains `part`
    std::function<void(const GdtItem &item)> appendItem;           // append and protect its line
    std::function<void(const QString &part, bool all)> deleteLines;  // the first (or every) line with `part`
};

class GdtWindow : public QDialog {
public:
    // Opens the list for an editor's text (the item file's rows on the
    // first opening, the kept rows afterwards).
    static GdtWindow *open(QWidget *editor, GdtTarget target);

    // Row `row` (from 0) toggled as a click in its first column does.
    void toggle(int row);
    void cancelAll();
    // Writes the rows with a name to the item file and closes.
    void accept() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    explicit GdtWindow(GdtTarget target);
    void fill();
    void showRow(int row);

    GdtTarget target_;
    QTableWidget *grid_ = nullptr;
    QPushButton *cancelAll_ = nullptr;
    QPushButton *ok_ = nullptr;
};

}  // namespace scribo
