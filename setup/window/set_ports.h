// The port-settings window (TSetPorts): a borderless window on the set
// panel that lists the USB serial adapters of the measuring units (vendor
// 0403, product 6001, from the library's serial-adapter facts) and lets the
// user give each a port name, a unit type and a description, which
// "sStoreSetPorts" writes into the adapter's entries in the registry store.
//
// One row per adapter (at most 101): the serial number as a link, the port
// box, a status mark ("a" ready, "x" in use, "r" not connected), the
// unit-type box and the description field. The rows are built on the first
// timer tick after the window is shown and on "Refresh"; the port boxes
// offer COM1 to COM25 without the ports the rows use, and when opened the
// numbers 5 to 25 with "*" before each used one. The row's port is the port
// name stored for the adapter, or its device file while none is stored.
#pragma once

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

#include <string>
#include <vector>

namespace tavro::setup::window {

// A port box that rebuilds the shared port list when it is opened.
class TPortBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void(TPortBox &)> aboutToOpen;
    void showPopup() override;
};

class TSetPorts : public QFrame {
public:
    static constexpr int kRowSlots = 101;

    struct Row {
        QLabel *link;
        TPortBox *port;
        QLabel *status;
        QComboBox *unit;
        QLineEdit *description;
        std::string serial, device, key;
        char state;  // 'a', 'x' or 'r'
    };

    explicit TSetPorts(QWidget *parent);
    ~TSetPorts() override;

    // "sInitSetPorts": places the window at (left, top) with `height`, applies
    // the texts with the title and centres the progress bar.
    void init(int left, int top, int height, const std::string &title);
    // Rebuilds the rows from the adapters present.
    void refresh();
    // Writes every row into its adapter's registry entries, logs them, refreshes.
    void store();

    const std::vector<Row> &rows() const { return rows_; }
    QStringList unitTypes() const { return unitTypes_; }

    QGroupBox *GroupBox1;
    QLabel *LabelCol[5];
    QScrollArea *ScrollBox1;
    QProgressBar *ProgressBar1;
    QLabel *LabelMsg, *LabelOk, *LabelUsed, *LabelNone;
    QPushButton *ButtRefresh, *ButtDeviceMng;
    QTimer *Timer1;

    // The column titles, the buttons and the legend in the current language.
    void applyTexts();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildRow(int index);
    void completePortLists();
    void openPortBox(TPortBox &box);
    void portChanged();
    void tick();
    std::vector<std::string> usedPorts() const;

    std::string title_;
    QWidget *rowsArea_;
    std::vector<Row> rows_;
    QStringList unitTypes_;
    bool refreshPending_ = false;
    int stripTicks_ = 0;
};

// The unit types: "- - -", "ABPM", "ECG", "ERGO", "SPIRO" and the value of
// every "unit_type:" tag in the first 1024 bytes of the install marks
// "@_*.dax" of `sharedFolder`, each once, sorted.
QStringList UnitTypes(const std::string &sharedFolder);

// The friendly name stored for an adapter: the unit type (or "USB Serial
// Port" when it is empty or begins with a blank or "-"), " (" port ")", and
// " - " description when there is one.
std::string FriendlyName(const std::string &unitType, const std::string &port, const std::string &description);

}  // namespace tavro::setup::window
