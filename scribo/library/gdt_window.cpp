/*
 * Shows the item list as a two-column grid over rows held in one static vector that every window
 * shares, so check states outlast a window while the item file stays the same. A click in the code
 * column goes to toggle, which flips the row's state, redraws the row and asks the GdtTarget
 * callbacks to add or delete the item's lines in the editor's text. cancelAll does the same for
 * every row, and accept writes the named rows back to the item file before closing.
 */
#include "library/gdt_window.h"

#include "library/tavrolib.h"
#include "library/editor_files.h"
#include "library/texts.h"

#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

namespace scribo {

namespace {

// The rows of the list, item number - 1, kept from the first opening on
// (read again only when the item file is another one).
std::vector<GdtItem> &rows()
{
    static std::vector<GdtItem> kept;
    static QByteArray keptFile;
    QByteArray file = editorFileName("EdGdt");
    // On the first call keptFile is null, so the file is read whatever name comes back; after that
    // it is read again only when the name changes.
    if (file != keptFile || keptFile.isNull()) {
        kept = readGdtItems();
        // A null name is stored as an empty, non-null one. It then compares equal to a later null
        // name, and the null test no longer forces a reread on every call.
        keptFile = file.isNull() ? QByteArray("") : file;
    }
    return kept;
}

// The text that finds an item's lines: its name, or its item line when
// it has none (an empty name is in every line).
QString linePart(const GdtItem &item)
{
    return item.name.isEmpty() ? itemLine(item) : item.name;
}

}  // namespace

GdtWindow *GdtWindow::open(QWidget *editor, GdtTarget target)
{
    auto *window = new GdtWindow(std::move(target));
    // The window deletes itself when closed, so the returned pointer is not valid after that.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::ApplicationModal);
    if (editor) {
        // Placed 40 pixels right of and 20 below the editor's top-left corner.
        window->move(editor->mapToGlobal(QPoint(40, 20)));
        // The list works on that editor's text only while it exists.
        connect(editor, &QObject::destroyed, window, &QWidget::close);
    }
    window->show();
    return window;
}

GdtWindow::GdtWindow(GdtTarget target) : QDialog(nullptr), target_(std::move(target))
{
    setObjectName(QStringLiteral("FormGdt"));
    setWindowTitle(tx(text::GdtTitle));
    grid_ = new QTableWidget(this);
    grid_->setObjectName(QStringLiteral("GdtGrid"));
    grid_->setColumnCount(2);
    grid_->setHorizontalHeaderLabels({tx(text::GdtCodeHeader), tx(text::GdtNameHeader)});
    grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setColumnWidth(0, 107);
    grid_->setColumnWidth(1, 133);
    cancelAll_ = new QPushButton(tx(text::GdtCancelAll), this);
    cancelAll_->setObjectName(QStringLiteral("CancelAll"));
    ok_ = new QPushButton(tx(text::GdtOk), this);
    ok_->setObjectName(QStringLiteral("Ok"));
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == 0)
            toggle(row);
    });
    connect(cancelAll_, &QPushButton::clicked, this, &GdtWindow::cancelAll);
    connect(ok_, &QPushButton::clicked, this, &GdtWindow::accept);
    fill();
    resize(280, 260);
}

void GdtWindow::fill()
{
    const std::vector<GdtItem> &items = rows();
    // This extra row and any row without a code are left blank by showRow.
    grid_->setRowCount(static_cast<int>(items.size()) + 1);  // the last row stays empty
    for (int row = 0; row <= static_cast<int>(items.size()); ++row) {
        for (int column = 0; column < 2; ++column)
            grid_->setItem(row, column, new QTableWidgetItem);
        showRow(row);
    }
}

void GdtWindow::showRow(int row)
{
    const std::vector<GdtItem> &items = rows();
    // Rows out of range and rows without a code keep their empty cells and get no check box.
    if (row < 0 || row >= static_cast<int>(items.size()) || items[row].code.isEmpty())
        return;
    const GdtItem &item = items[row];
    QTableWidgetItem *code = grid_->item(row, 0);
    code->setText(item.code);
    code->setData(Qt::CheckStateRole, item.checked ? Qt::Checked : Qt::Unchecked);
    grid_->item(row, 1)->setText(item.name);
}

void GdtWindow::toggle(int row)
{
    std::vector<GdtItem> &items = rows();
    if (row < 0 || row >= static_cast<int>(items.size()) || items[row].code.isEmpty())
        return;
    GdtItem &item = items[row];
    item.checked = !item.checked;
    showRow(row);
    // An item is appended only when no line yet holds its name (or its item line). Unchecking
    // deletes every such line, because deleteLines is called with all set.
    if (item.checked && !target_.hasLine(linePart(item)))
        target_.appendItem(item);
    else if (!item.checked)
        target_.deleteLines(linePart(item), true);
}

void GdtWindow::cancelAll()
{
    std::vector<GdtItem> &items = rows();
    for (int row = 0; row < static_cast<int>(items.size()); ++row) {
        if (items[row].code.isEmpty())
            continue;
        items[row].checked = false;
        showRow(row);
        // Matches the item line without its leading space and deletes only the first line holding
        // it, unlike toggle, which matches by name and deletes every line.
        target_.deleteLines(itemLine(items[row]).mid(1), false);
    }
}

void GdtWindow::accept()
{
    tavro::client::IniFile ini(library(), editorFileName("EdGdt"));
    int32_t written = 0;
    for (const GdtItem &item : rows()) {
        // Rows without a name are skipped and the numbering closes up: names "A", "" and "B" are
        // written as ITEM1 and ITEM2 with Count 2.
        if (item.name.isEmpty())
            continue;
        QByteArray section = "ITEM" + QByteArray::number(++written);
        ini.writeText(section, "GDT", toLibrary(item.code));
        ini.writeText(section, "Name", toLibrary(item.name));
        ini.writeBool(section, "Check", item.checked);
    }
    // Count is written after the sections and holds the number actually written.
    ini.writeInt("ITEMS", "Count", written);
    QDialog::accept();
}

void GdtWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    QSize button = ok_->sizeHint();
    // With a dialog 260 pixels high and a 30-pixel button, the buttons sit at y 220 and the grid
    // spans 0 to 210, leaving 10 pixels above and below the button row.
    int bottom = height() - button.height() - 10;
    grid_->setGeometry(0, 0, width(), bottom - 10);
    int inner = grid_->width() - 2 * grid_->frameWidth() - grid_->verticalScrollBar()->sizeHint().width();
    // The name column takes the width left after the code column, the frame and the scroll bar,
    // but never less than 40 pixels.
    grid_->setColumnWidth(1, std::max(40, inner - grid_->columnWidth(0)));
    ok_->setGeometry(width() - 10 - button.width(), bottom, button.width(), button.height());
    QSize cancel = cancelAll_->sizeHint();
    // Cancel-all sits 10 pixels left of OK on the same row.
    cancelAll_->setGeometry(ok_->x() - 10 - cancel.width(), bottom, cancel.width(), cancel.height());
}

}  // namespace scribo
