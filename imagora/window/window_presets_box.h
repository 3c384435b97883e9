// The DICOM windows of the settings window: the user's presets (name,
// centre, width) in a table, with Add and Remove. It edits the table;
// store() hands the rows that can be used (a name and a width of at least
// 1) to the settings.
#pragma once

#include "record/settings.h"

#include <QGroupBox>

#include <functional>
#include <vector>

class QPushButton;
class QTableWidget;

namespace imagora {

class WindowPresetsBox : public QGroupBox {
    Q_OBJECT
public:
    using Text = std::function<QString(int, const char *)>;
    WindowPresetsBox(QWidget *parent, const Text &tx);

    void load(const std::vector<WindowPreset> &presets);
    void store(std::vector<WindowPreset> &presets) const;

    QTableWidget *table() const { return table_; }
    QPushButton *addButton() const { return add_; }
    QPushButton *removeButton() const { return remove_; }

private:
    QTableWidget *table_ = nullptr;
    QPushButton *add_ = nullptr;
    QPushButton *remove_ = nullptr;
};

}  // namespace imagora
