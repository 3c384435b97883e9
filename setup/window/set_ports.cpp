/*
 * Lists the serial adapters the library reports (C00_GetComItems mode 1), one row of widgets per
 * adapter inside rowsArea_, and writes the user's choices back to the registry. Timer1 does two
 * deferred jobs: the first refresh after the window is shown, and stripping the "*" or " " mark
 * that an opened port list leaves in the edit text. The timer stops once both jobs are done. Each
 * rebuild of the port lists is driven by usedPorts, so every row's list depends on the texts of
 * all the rows. store writes each row and then calls refresh, so the rows are read back from what
 * was stored.
 */
#include "window/set_ports.h"

#include "tool/text.h"
#include "window/window_texts.h"

#include "tavrolib/c00_system.h"
#include "tavrolib/c00_text.h"
#include "tavrolib/c04_paths.h"
#include "tavrolib/c07_language.h"
#include "tavrolib/c10_panels.h"
#include "tavrolib/c16_errors.h"
#include "tavrolib/c17_registry.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>

namespace tavro::setup::window {

using panels::fromLibrary;
using panels::fromLibraryName;
using panels::toLibrary;

namespace {

// Column lefts and widths are pixels inside rowsArea_. The titles in GroupBox1 sit 4 pixels to the
// right of their columns. kBottomStrip is the height kept below the group box for the legend and
// the buttons.
constexpr int kFieldHeight = 21, kWidth = 346;
constexpr int kColumnLefts[5] = {4, 74, 142, 164, 226};
constexpr int kColumnWidths[5] = {68, 65, 18, 60, 112};
constexpr int kBottomStrip = 54;
// store takes the serial from this offset of the key up to the next backslash.
constexpr std::size_t kSerialAt = 56;  // where the serial begins in an adapter's key

// The text of a port's state, from setup's own texts.
QString statusText(char state)
{
    // Any state other than 'a' or 'x' gets the "none" text.
    return OwnTextOf(state == 'a' ? kPortReady : state == 'x' ? kPortUsed : kPortNone);
}

// The glyph of a status: a filled circle, a cross, an empty circle.
QString statusMark(char state)
{
    return state == 'a' ? QString::fromUtf8("\u25CF") : state == 'x' ? QString::fromUtf8("\u2716")
                                                                     : QString::fromUtf8("\u25CB");
}

// The buffer starts as an empty string and is passed with room for 300 characters plus the
// terminator.
std::string registryText(const std::string &key, const char *name)
{
    char value[301] = "";
    C17_GetRegistryItemStr(TAVRO_HKEY_LOCAL_MACHINE, key.c_str(), name, value, sizeof value);
    return value;
}

bool equalNoCase(const std::string &a, const std::string &b)
{
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// Whether `device` is among the serial ports of the device map.
bool inDeviceMap(const std::string &device)
{
    // A first call with no buffer gets the count of the device map; each item is then fetched by
    // index and compared without regard to case. The scan stops at the first match.
    char port[301];
    int32_t count = C00_GetComItems(0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    for (int32_t i = 0; i < count; ++i) {
        C00_GetComItems(0, i, port, nullptr, nullptr, nullptr, nullptr, 300);
        if (equalNoCase(port, device))
            return true;
    }
    return false;
}

// Removes one leading mark only: "*COM7" becomes "COM7" and " COM8" becomes "COM8".
QString stripMark(const QString &text)
{
    return !text.isEmpty() && (text[0] == '*' || text[0] == ' ') ? text.mid(1) : text;
}

}  // namespace

// The hook runs before the base popup, so the list is rebuilt before it appears.
void TPortBox::showPopup()
{
    if (aboutToOpen)
        aboutToOpen(*this);
    QComboBox::showPopup();
}

// Reads only the first 1024 bytes of each mark file and skips files that cannot be opened. Empty
// values and types already listed are left out. After sorting, "- - -" stays ahead of any type
// that begins with a letter or a digit, because '-' sorts before them.
QStringList UnitTypes(const std::string &sharedFolder)
{
    QStringList types{"- - -", "ABPM", "ECG", "ERGO", "SPIRO"};
    QDir folder(fromLibraryName(sharedFolder));
    for (const QString &name : folder.entryList({"@_*.dax"}, QDir::Files)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        std::string head = file.read(1024).toStdString();
        const char *value = C00_GetTagStr(0, head.c_str(), "unit_type:", 0);
        if (value && *value && !types.contains(fromLibrary(value)))
            types << fromLibrary(value);
    }
    types.sort();
    return types;
}

// Examples: ("ECG", "COM5", "") gives "ECG (COM5)"; ("- - -", "COM5", "Lab") gives "USB Serial
// Port (COM5) - Lab".
std::string FriendlyName(const std::string &unitType, const std::string &port, const std::string &description)
{
    const bool noType = unitType.empty() || unitType[0] == ' ' || unitType[0] == '-';
    std::string name = (noType ? std::string("USB Serial Port") : unitType) + " (" + port + ")";
    return description.empty() ? name : name + " - " + description;
}

// rowsArea_ has no parent here; setWidget hands it to the scroll area, which owns it from then on.
TSetPorts::TSetPorts(QWidget *parent)
    : QFrame(parent), GroupBox1(new QGroupBox(this)), ScrollBox1(new QScrollArea(GroupBox1)),
      ProgressBar1(new QProgressBar(this)), LabelMsg(new QLabel(this)), LabelOk(new QLabel(this)),
      LabelUsed(new QLabel(this)), LabelNone(new QLabel(this)), ButtRefresh(new QPushButton(this)),
      ButtDeviceMng(new QPushButton(this)), Timer1(new QTimer(this)), rowsArea_(new QWidget)
{
    setObjectName("TSetPorts");
    setFrameShape(QFrame::NoFrame);
    for (int i = 0; i < 5; ++i) {
        LabelCol[i] = new QLabel(GroupBox1);
        LabelCol[i]->move(kColumnLefts[i] + 4, 18);
    }
    ScrollBox1->setWidget(rowsArea_);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ProgressBar1->setFixedSize(150, 22);
    ProgressBar1->hide();
    // The timer is only started by showEvent and portChanged.
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, [this] { tick(); });
    connect(ButtRefresh, &QPushButton::clicked, this, [this] { refresh(); });
    connect(ButtDeviceMng, &QPushButton::clicked, this, [] { C00_RunSystemTool(1, 0, 0); });
    resize(kWidth, 200);
}

TSetPorts::~TSetPorts() = default;

// The height is at least 120. The buttons are right-aligned: with a width of 346, Refresh sits at
// x 142 and the device-manager button at x 236. The legend line sits 22 pixels above them.
void TSetPorts::init(int left, int top, int height, const std::string &title)
{
    title_ = title;
    setGeometry(left, top, kWidth, std::max(height, 120));
    GroupBox1->setGeometry(0, 0, kWidth, this->height() - kBottomStrip);
    ScrollBox1->setGeometry(4, 34, kWidth - 8, GroupBox1->height() - 38);
    const int bottom = this->height() - 26;
    LabelMsg->move(4, bottom - 22);
    ButtRefresh->setGeometry(kWidth - 110 - 4 - 90, bottom, 90, 25);
    ButtDeviceMng->setGeometry(kWidth - 110, bottom, 110, 25);
    applyTexts();
    ProgressBar1->move((kWidth - ProgressBar1->width()) / 2, (this->height() - ProgressBar1->height()) / 2);
}

void TSetPorts::applyTexts()
{
    GroupBox1->setTitle(fromLibrary(" " + title_ + " "));
    for (int i = 0; i < 5; ++i) {
        LabelCol[i]->setText(OwnTextOf(kPortColumns + i));
        LabelCol[i]->adjustSize();
        // A title longer than its narrow column (the state's) pushes the next one on.
        const int left = kColumnLefts[i] + 4;
        const int after = i > 0 ? LabelCol[i - 1]->x() + LabelCol[i - 1]->width() + 6 : left;
        LabelCol[i]->move(std::max(left, after), LabelCol[i]->y());
    }
    ButtRefresh->setText(OwnTextOf(kRefresh));
    ButtDeviceMng->setText(OwnTextOf(kDeviceManager));
    // The legend's caption is the title of the state column. The three legend entries follow it
    // from left to right, 10 pixels apart.
    LabelMsg->setText(OwnTextOf(kPortColumns + 2) + ":   ");
    LabelMsg->adjustSize();
    int x = LabelMsg->x() + LabelMsg->width();
    const char states[3] = {'a', 'x', 'r'};
    QLabel *legend[3] = {LabelOk, LabelUsed, LabelNone};
    for (int i = 0; i < 3; ++i) {
        legend[i]->setText(statusMark(states[i]) + "- " + statusText(states[i]));
        legend[i]->adjustSize();
        legend[i]->move(x, LabelMsg->y());
        x += legend[i]->width() + 10;
    }
}

void TSetPorts::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    // The refresh waits for the next timer tick, so the window is painted before the adapters are
    // scanned.
    refreshPending_ = true;
    Timer1->start();
}

void TSetPorts::tick()
{
    if (refreshPending_) {
        refreshPending_ = false;
        refresh();
    }
    // stripTicks_ counts down once per tick. Only the tick that reaches zero strips the marks from
    // every row, and it puts the focus back where it was.
    if (stripTicks_ > 0 && --stripTicks_ == 0) {
        QWidget *focus = QApplication::focusWidget();
        for (Row &row : rows_)
            row.port->setEditText(stripMark(row.port->currentText()));
        if (focus)
            focus->setFocus();
    }
    if (!refreshPending_ && stripTicks_ == 0)
        Timer1->stop();
}

// Deletes each row's widgets, reloads the unit types from library folder 2, and caps the adapter
// count at kRowSlots with a warning. The progress range is at least 1, so an empty list never
// gives a 0-to-0 range, which QProgressBar shows as busy.
void TSetPorts::refresh()
{
    applyTexts();
    ScrollBox1->hide();
    for (Row &row : rows_)
        for (QWidget *w : std::initializer_list<QWidget *>{row.link, row.port, row.status, row.unit, row.description})
            delete w;
    rows_.clear();
    unitTypes_ = UnitTypes(C04_PS_GetFolderFile(2, 0, 0, nullptr, nullptr, nullptr));
    int32_t count = C00_GetComItems(1, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    if (count > kRowSlots) {
        char line[120];
        std::snprintf(line, sizeof line, "Port settings: %d adapters, the first %d are listed", count, kRowSlots);
        C16_ErrWatch(0, line, C16_LEVEL_WARNING, 0, 1, 1);
        count = kRowSlots;
    }
    ProgressBar1->setRange(0, std::max(count, 1));
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    for (int i = 0; i < count; ++i) {
        buildRow(i);
        ProgressBar1->setValue(i + 1);
    }
    ProgressBar1->hide();
    completePortLists();
    // 25 pixels per row plus 12; for example 3 rows give a height of 87.
    rowsArea_->resize(kWidth - 12, (kFieldHeight + 4) * static_cast<int>(rows_.size()) + 12);
    ScrollBox1->show();
}

void TSetPorts::buildRow(int index)
{
    // The buffers hold 301 characters and the library is told 300.
    char device[301], serial[301], application[301], userName[301], key[301];
    C00_GetComItems(1, index, device, serial, application, userName, key, 300);
    Row row{};
    row.serial = serial;
    row.device = device;
    row.key = key;
    std::string port = registryText(row.key + "\\Device Parameters", "PortName");
    if (port.empty())
        port = device;
    // An adapter missing from the device map is 'r'. Otherwise C00_GetComStatus returning 1 means
    // 'a', and any other status means 'x'.
    row.state = !inDeviceMap(device) ? 'r' : C00_GetComStatus(device) == 1 ? 'a' : 'x';

    // Row 0 sits at 8 and row 1 at 33.
    const int top = (kFieldHeight + 4) * index + 8;
    row.link = new QLabel(rowsArea_);
    // The serial is escaped for HTML. The slot captures a copy of the row as built so far and uses
    // only its strings.
    row.link->setText(QString("<a href=\"#\" style=\"color:navy\">%1</a>").arg(fromLibrary(serial).toHtmlEscaped()));
    row.link->setCursor(Qt::PointingHandCursor);
    row.link->setGeometry(kColumnLefts[0], top, kColumnWidths[0], kFieldHeight);
    connect(row.link, &QLabel::linkActivated, this, [row] {
        const std::string facts = toLibrary(OwnTextOf(kSerialFact)) + " " + row.serial + "\n" +
                                  toLibrary(OwnTextOf(kDeviceFact)) + " " + row.device + "\n" +
                                  toLibrary(OwnTextOf(kKeyFact)) + " " + row.key;
        C10_UserPanel(0, -1000, -1000, 0, 0, row.serial.c_str(), facts.c_str(), "OK", nullptr, nullptr, nullptr, 0,
                      16, 2);
    });
    row.port = new TPortBox(rowsArea_);
    row.port->setEditable(true);
    row.port->setProperty("tag", index);
    row.port->setGeometry(kColumnLefts[1] - 3, top, kColumnWidths[1], kFieldHeight);
    // Only the first row gets COM1 to COM25 here. completePortLists replaces every row's list once
    // all rows are built.
    if (index == 0)
        for (int n = 1; n <= 25; ++n)
            row.port->addItem(QString("COM%1").arg(n));
    row.port->setEditText(fromLibrary(port));
    row.port->aboutToOpen = [this](TPortBox &box) { openPortBox(box); };
    // Connected after the initial setEditText, so building the row does not start the strip
    // countdown.
    connect(row.port, &QComboBox::currentTextChanged, this, [this] { portChanged(); });
    row.status = new QLabel(statusMark(row.state), rowsArea_);
    row.status->setStyleSheet("color: grey");
    row.status->setToolTip(statusText(row.state));
    row.status->setGeometry(kColumnLefts[2], top, kColumnWidths[2], kFieldHeight);
    row.unit = new QComboBox(rowsArea_);
    row.unit->setEditable(true);
    row.unit->addItems(unitTypes_);
    row.unit->setEditText(fromLibrary(application));
    row.unit->setGeometry(kColumnLefts[3] - 3, top, kColumnWidths[3], kFieldHeight);
    row.description = new QLineEdit(fromLibrary(userName), rowsArea_);
    row.description->setGeometry(kColumnLefts[4] - 3, top, kColumnWidths[4], kFieldHeight);
    // A port in use ('x') leaves its port, unit and description fields disabled.
    const bool usable = row.state != 'x';
    row.port->setEnabled(usable);
    row.unit->setEnabled(usable);
    row.description->setEnabled(usable);
    for (QWidget *w : std::initializer_list<QWidget *>{row.link, row.port, row.status, row.unit, row.description})
        w->show();
    // The row holds plain pointers. The widgets belong to rowsArea_ and are deleted only by
    // refresh.
    rows_.push_back(row);
}

// One entry per row, marks removed, duplicates kept, in library encoding.
std::vector<std::string> TSetPorts::usedPorts() const
{
    std::vector<std::string> used;
    for (const Row &row : rows_)
        used.push_back(toLibrary(stripMark(row.port->currentText())));
    return used;
}

// Each list gets the COM1 to COM25 names that no row uses; for example, rows on COM3 and COM7
// leave 23 names. Signals are blocked, so clearing the list and setting the text back does not
// trigger portChanged.
void TSetPorts::completePortLists()
{
    if (rows_.empty())
        return;
    std::vector<std::string> used = usedPorts();
    QStringList remaining;
    for (int n = 1; n <= 25; ++n) {
        std::string name = "COM" + std::to_string(n);
        if (std::none_of(used.begin(), used.end(), [&](const std::string &u) { return equalNoCase(u, name); }))
            remaining << QString::fromStdString(name);
    }
    for (Row &row : rows_) {
        QSignalBlocker block(row.port);
        QString text = row.port->currentText();
        row.port->clear();
        row.port->addItems(remaining);
        row.port->setEditText(text);
    }
}

// Offers COM5 to COM25 with a mark before each: "*" when a row uses the port, " " otherwise, e.g.
// "*COM7" and " COM8". Picking an item copies the mark into the edit text, and the strip countdown
// started by portChanged removes it.
void TSetPorts::openPortBox(TPortBox &box)
{
    std::vector<std::string> used = usedPorts();
    QStringList items;
    for (int n = 5; n <= 25; ++n) {
        std::string name = "COM" + std::to_string(n);
        bool taken = std::any_of(used.begin(), used.end(), [&](const std::string &u) { return equalNoCase(u, name); });
        items << QString("%1%2").arg(taken ? '*' : ' ').arg(QString::fromStdString(name));
    }
    QSignalBlocker block(&box);
    QString text = box.currentText();
    box.clear();
    box.addItems(items);
    box.setEditText(text);
}

void TSetPorts::portChanged()
{
    // The marks are stripped on the third tick after the last change, about 600 ms at the 200 ms
    // interval.
    stripTicks_ = 3;
    Timer1->start();
}

// Writes FriendlyName, aa51Application and aa51UserDefinedName under the row's key. PortName is
// written under its Device Parameters only when the port is not empty. One aligned line is logged
// per row.
void TSetPorts::store()
{
    C16_ErrWatch(0, "Port settings", C16_LEVEL_ACTIVITY, 0, 1, 1);
    for (const Row &row : rows_) {
        std::string port = toLibrary(stripMark(row.port->currentText()));
        std::string unit = toLibrary(row.unit->currentText());
        std::string description = toLibrary(row.description->text());
        const char *key = row.key.c_str();
        C17_SetRegistryItemStr(TAVRO_HKEY_LOCAL_MACHINE, key, "FriendlyName",
                               FriendlyName(unit, port, description).c_str());
        C17_SetRegistryItemStr(TAVRO_HKEY_LOCAL_MACHINE, key, "aa51Application", unit.c_str());
        C17_SetRegistryItemStr(TAVRO_HKEY_LOCAL_MACHINE, key, "aa51UserDefinedName", description.c_str());
        if (!port.empty())
            C17_SetRegistryItemStr(TAVRO_HKEY_LOCAL_MACHINE, (row.key + "\\Device Parameters").c_str(), "PortName",
                                   port.c_str());
        // The serial is empty when the key is no longer than kSerialAt. With no backslash after
        // it, the rest of the key is kept.
        std::string serial = row.key.size() > kSerialAt ? row.key.substr(kSerialAt) : std::string();
        serial = serial.substr(0, serial.find('\\'));
        char line[700];
        std::snprintf(line, sizeof line, "   %-13s  %-8s  %-8s  %s", serial.c_str(), port.c_str(), unit.c_str(),
                      description.c_str());
        C16_ErrWatch(0, line, C16_LEVEL_ACTIVITY, 0, 1, 1);
    }
    // Rebuilding shows the values as the registry now holds them.
    refresh();
}

}  // namespace tavro::setup::window
