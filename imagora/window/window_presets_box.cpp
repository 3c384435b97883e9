/*
 * The settings window's table of DICOM window presets: the constructor builds a three-column table
 * with Add and Remove buttons, load() fills the table from the stored presets, and store() reads
 * it back, keeping only the rows that can be used.
 */
#include "window/window_presets_box.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace imagora {

WindowPresetsBox::WindowPresetsBox(QWidget *parent, const Text &tx)
    : QGroupBox(" " + tx(719, "DICOM windows") + " ", parent)
{
    setObjectName("WindowPresets");
    table_ = new QTableWidget(0, 3, this);
    table_->setObjectName("WindowPresetTable");
    table_->setHorizontalHeaderLabels({tx(720, "Name"), tx(721, "Centre"), tx(722, "Width")});
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table_->verticalHeader()->hide();
    table_->setMinimumHeight(90);
    add_ = new QPushButton(tx(723, "Add"), this);
    remove_ = new QPushButton(tx(724, "Remove"), this);
    connect(add_, &QPushButton::clicked, this, [this] {
        // Add does nothing once the table holds kMaxWindowPresets rows; load() applies no such
        // cap.
        if (table_->rowCount() >= kMaxWindowPresets)
            return;
        const int row = table_->rowCount();
        table_->insertRow(row);
        table_->setItem(row, 0, new QTableWidgetItem);
        // A new row starts with centre 40 and width 400, and its empty name cell is opened for
        // editing at once.
        table_->setItem(row, 1, new QTableWidgetItem("40"));
        table_->setItem(row, 2, new QTableWidgetItem("400"));
        table_->setCurrentCell(row, 0);
        table_->editItem(table_->item(row, 0));
    });
    connect(remove_, &QPushButton::clicked, this, [this] {
        if (table_->currentRow() >= 0)
            table_->removeRow(table_->currentRow());
    });
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(add_);
    buttons->addWidget(remove_);
    buttons->addStretch();
    auto *row = new QHBoxLayout(this);
    row->addWidget(table_, 1);
    row->addLayout(buttons);
}

void WindowPresetsBox::load(const std::vector<WindowPreset> &presets)
{
    // Dropping every row first makes load() replace the table's contents rather than append to
    // them.
    table_->setRowCount(0);
    for (const WindowPreset &preset : presets) {
        const int row = table_->rowCount();
        table_->insertRow(row);
        table_->setItem(row, 0, new QTableWidgetItem(preset.name));
        table_->setItem(row, 1, new QTableWidgetItem(QString::number(preset.centre)));
        table_->setItem(row, 2, new QTableWidgetItem(QString::number(preset.width)));
    }
}

void WindowPresetsBox::store(std::vector<WindowPreset> &presets) const
{
    presets.clear();
    for (int row = 0; row < table_->rowCount(); ++row) {
        const auto text = [&](int column) {
            const QTableWidgetItem *item = table_->item(row, column);
            // A cell that was never set reads as an empty string, which then fails the checks
            // below.
            return item ? item->text().trimmed() : QString();
        };
        bool centreOk = false, widthOk = false;
        WindowPreset preset{text(0), text(1).toInt(&centreOk), text(2).toInt(&widthOk)};
        // A row is kept only with a non-empty trimmed name, whole numbers for centre and width,
        // and a width of at least 1: "Lung", "-600", "1500" is kept, while a width of "0" or a
        // centre of "4.5" drops the row without a word.
        if (!preset.name.isEmpty() && centreOk && widthOk && preset.width >= 1)
            presets.push_back(preset);
    }
}

}  // namespace imagora
