// The settings window: the acquisition folder and program with their
// options, the mark shape, pen width and user colour, and the PACS nodes
// (pacs_settings_box.h). A stay-on-top
// dialog that stays open beside the main window; OK and the close box store
// what it shows into the settings, Cancel puts the text fields back.
#pragma once

#include "record/settings.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QPushButton;

namespace imagora {

class PacsSettingsBox;
class WindowPresetsBox;

class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    using Text = std::function<QString(int, const char *)>;
    SettingsDialog(QWidget *parent, Settings &settings, const Text &tx);

    // Fills the fields from the settings and remembers the text fields.
    void open() override;
    // The fields into the settings (the OK and close-box path).
    void store();
    // The text fields as they were at opening.
    void restore();
    // Cancel (also Escape): puts the text fields back, hides, reloads.
    void reject() override;

    // Dialogs, replaced by tests: a file for the program path, a folder for
    // the data path, a colour (nothing: cancelled).
    std::function<QString(const QString &)> askProgram;
    std::function<QString(const QString &)> askFolder;
    std::function<std::optional<uint32_t>(uint32_t)> askColour;

    // After OK (stored, reload), Cancel (reload) or the close box (stored).
    std::function<void(bool stored, bool reload)> finished;
    // After a shape, width or colour change.
    std::function<void()> marksChanged;

    QLineEdit *programPath() const { return exePath_; }
    QLineEdit *dataPath() const { return dataPath_; }
    QSpinBox *width() const { return width_; }
    QPushButton *okButton() const { return ok_; }
    QPushButton *cancelButton() const { return cancel_; }
    QPushButton *colourButton() const { return colour_; }
    QRadioButton *shapeButton(int index) const { return shapes_[index]; }  // ellipse, rectangle, curves
    PacsSettingsBox *pacsBox() const { return pacs_; }
    WindowPresetsBox *windowPresetsBox() const { return windows_; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseColour();

    Settings &settings_;
    QLineEdit *exePath_ = nullptr;
    QLineEdit *exeParams_ = nullptr;
    QLineEdit *dataPath_ = nullptr;
    QCheckBox *wait_ = nullptr;
    QCheckBox *clear_ = nullptr;
    QRadioButton *shapes_[3] = {};
    QSpinBox *width_ = nullptr;
    QPushButton *colour_ = nullptr;
    QPushButton *ok_ = nullptr;
    QPushButton *cancel_ = nullptr;
    PacsSettingsBox *pacs_ = nullptr;
    WindowPresetsBox *windows_ = nullptr;
    QString opened_[3];
};

}  // namespace imagora
