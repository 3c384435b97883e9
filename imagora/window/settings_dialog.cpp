/*
 * Builds the settings dialog and ties its widgets to the shared Settings it holds by reference.
 * The mark shape, width and colour are written into the settings as soon as they change and call
 * marksChanged; the text fields and check boxes reach the settings only through store(), on OK or
 * the close box. open() must fill the fields each time before showing, and it records the three
 * text fields so that restore() on Cancel can put them back. The file, folder and colour dialogs
 * go through replaceable callbacks set in the constructor.
 */
#include "window/settings_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>

#include "picture/marks.h"
#include "window/file_ask.h"
#include "window/pacs_settings_box.h"
#include "window/window_presets_box.h"

namespace imagora {

namespace {

// The settings value for each radio button, in the order of shapes_; open() checks the button
// whose value equals markShape, and a value matching none leaves the buttons as they were.
constexpr int kShapeValues[3] = {4, 0, 512};

// Group titles are trimmed and then padded with one space on each side.
QString grouped(const QString &text) { return " " + text.trimmed() + " "; }

}  // namespace

SettingsDialog::SettingsDialog(QWidget *parent, Settings &settings, const Text &tx)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), settings_(settings)
{
    setObjectName("SetForm");
    setWindowTitle(tx(10, "Settings"));
    resize(536, 268);
    auto *grid = new QGridLayout(this);

    auto *data = new QGroupBox(grouped(tx(20, "Picture data")), this);
    auto *dataGrid = new QGridLayout(data);
    dataPath_ = new QLineEdit(data);
    auto *browseData = new QPushButton("...", data);
    clear_ = new QCheckBox(tx(67, "Delete after saving to the database"), data);
    dataGrid->addWidget(new QLabel(tx(21, "Path"), data), 0, 0);
    dataGrid->addWidget(dataPath_, 1, 0);
    dataGrid->addWidget(browseData, 1, 1);
    dataGrid->addWidget(clear_, 2, 0, 1, 2);

    auto *program = new QGroupBox(grouped(tx(27, "Started program")), this);
    auto *programGrid = new QGridLayout(program);
    exePath_ = new QLineEdit(program);
    auto *browseProgram = new QPushButton("...", program);
    wait_ = new QCheckBox(tx(68, "Wait until it ends"), program);
    exeParams_ = new QLineEdit(program);
    programGrid->addWidget(new QLabel(tx(21, "Path"), program), 0, 0);
    programGrid->addWidget(exePath_, 1, 0);
    programGrid->addWidget(browseProgram, 1, 1);
    programGrid->addWidget(wait_, 2, 0, 1, 2);
    programGrid->addWidget(new QLabel(tx(28, "Optional parameters"), program), 3, 0);
    programGrid->addWidget(exeParams_, 4, 0, 1, 2);

    auto *marks = new QGroupBox(grouped(tx(29, "Marks")), this);
    auto *markRow = new QHBoxLayout(marks);
    const int shapeTexts[3] = {32, 33, 37};
    const char *shapeFallbacks[3] = {"Ellipse", "Rectangle", "Curves"};
    for (int i = 0; i < 3; ++i) {
        shapes_[i] = new QRadioButton(tx(shapeTexts[i], shapeFallbacks[i]), marks);
        markRow->addWidget(shapes_[i]);
        // toggled fires for the button turned off as well; only the one turned on writes its
        // value.
        connect(shapes_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (!on)
                return;
            settings_.markShape = kShapeValues[i];
            if (marksChanged)
                marksChanged();
        });
    }
    width_ = new QSpinBox(marks);
    width_->setRange(1, 3);
    // Only the arrows change the width: typing alone does nothing.
    width_->findChild<QLineEdit *>()->setReadOnly(true);
    // setValue in open() also emits this, so marksChanged can run while the dialog is being
    // filled.
    connect(width_, &QSpinBox::valueChanged, this, [this](int v) {
        settings_.markWidth = v;
        if (marksChanged)
            marksChanged();
    });
    colour_ = new QPushButton(tx(34, "Colour"), marks);
    markRow->addWidget(new QLabel(tx(30, "Width:"), marks));
    markRow->addWidget(width_);
    markRow->addWidget(colour_);

    ok_ = new QPushButton(tx(35, "OK"), this);
    cancel_ = new QPushButton(tx(36, "&Cancel"), this);
    grid->addWidget(data, 0, 0);
    grid->addWidget(program, 0, 1);
    grid->addWidget(marks, 1, 0, 1, 2);
    pacs_ = new PacsSettingsBox(this, tx);
    grid->addWidget(pacs_, 2, 0, 1, 2);
    windows_ = new WindowPresetsBox(this, tx);
    grid->addWidget(windows_, 3, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    grid->addLayout(buttons, 4, 0, 1, 2);

    // The filter text is built once, here, from the language text.
    askProgram = [this, programs = tx(121, "Executable files") + " (*)"](const QString &start) {
        return askFile(this, FileAsk::Open, start, programs);
    };
    askFolder = [this](const QString &start) { return askFile(this, FileAsk::Folder, start); };
    // The stored colour value and QColor are converted by the marks helpers; an invalid colour
    // means the dialog was cancelled.
    askColour = [this](uint32_t start) -> std::optional<uint32_t> {
        const QColor c = QColorDialog::getColor(markColour(start), this);
        if (!c.isValid())
            return std::nullopt;
        return markValue(c);
    };
    connect(browseProgram, &QPushButton::clicked, this, [this] {
        const QString file = askProgram(exePath_->text());
        if (!file.isEmpty())
            exePath_->setText(file);
    });
    connect(browseData, &QPushButton::clicked, this, [this] {
        const QString folder = askFolder(dataPath_->text());
        // The data path always ends with a slash.
        if (!folder.isEmpty())
            dataPath_->setText(folder.endsWith('/') ? folder : folder + "/");
    });
    connect(colour_, &QPushButton::clicked, this, &SettingsDialog::chooseColour);
    // OK stores, hides and asks for a reload.
    connect(ok_, &QPushButton::clicked, this, [this] {
        store();
        hide();
        if (finished)
            finished(true, true);
    });
    connect(cancel_, &QPushButton::clicked, this, &SettingsDialog::reject);
    // Enter is OK wherever the focus is; no other button takes it over.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    ok_->setDefault(true);
    // Only these two fields are filtered, which is what lets eventFilter cast the watched object
    // to QLineEdit.
    for (QLineEdit *field : {exePath_, dataPath_})
        field->installEventFilter(this);
}

void SettingsDialog::open()
{
    exePath_->setText(settings_.exePath);
    exeParams_->setText(settings_.exeParams);
    dataPath_->setText(settings_.dataPath);
    wait_->setChecked(settings_.waitUntilStop);
    clear_->setChecked(settings_.clearData);
    for (int i = 0; i < 3; ++i)
        if (kShapeValues[i] == settings_.markShape)
            shapes_[i]->setChecked(true);
    width_->setValue(settings_.markWidth);
    pacs_->load(settings_.pacs);
    windows_->load(settings_.windowPresets);
    // Index order 0 program path, 1 parameters, 2 data path; restore() reads them back in the same
    // order.
    opened_[0] = exePath_->text();
    opened_[1] = exeParams_->text();
    opened_[2] = dataPath_->text();
    // (-1, -1) marks a dialog never placed before.
    const bool placed = settings_.setPlace != QPoint(-1, -1);
    if (placed)
        move(settings_.setPlace);
    show();
    // Never placed yet: centred on the desktop, once its laid-out size is known.
    if (QScreen *desktop = QGuiApplication::primaryScreen(); !placed && desktop)
        move(pos() + desktop->availableGeometry().center() - frameGeometry().center());
}

void SettingsDialog::store()
{
    settings_.exePath = exePath_->text();
    settings_.exeParams = exeParams_->text();
    settings_.dataPath = dataPath_->text();
    settings_.waitUntilStop = wait_->isChecked();
    settings_.clearData = clear_->isChecked();
    pacs_->store(settings_.pacs);
    windows_->store(settings_.windowPresets);
    // The place is stored as the dialog's position, which open() passes back to move().
    settings_.setPlace = pos();
}

void SettingsDialog::restore()
{
    exePath_->setText(opened_[0]);
    exeParams_->setText(opened_[1]);
    dataPath_->setText(opened_[2]);
    // Of the text fields only the data path is written back into the settings; the other two exist
    // only in the widgets until store().
    settings_.dataPath = opened_[2];
    // Cancel keeps the dialog's current place too.
    settings_.setPlace = pos();
}

// Cancel, Escape: the text fields as they were, and the path back to the
// main window that Cancel takes.
void SettingsDialog::reject()
{
    restore();
    hide();
    if (finished)
        finished(false, true);
}

void SettingsDialog::chooseColour()
{
    auto chosen = askColour(settings_.userColour);
    if (!chosen)
        return;
    // Pure black is the transparent colour of the marks layer.
    const uint32_t value = *chosen == 0 ? 0x000001 : *chosen;
    settings_.userColour = value;
    // User and mark colour both take the value, so the new colour is in use at once.
    settings_.markColour = value;
    if (marksChanged)
        marksChanged();
}

bool SettingsDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl+V selects the whole path first, so a pasted path replaces it.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The key event is not consumed: after selectAll the base class passes it on and the paste
        // replaces the selection.
        if (key->key() == Qt::Key_V && key->modifiers() & Qt::ControlModifier)
            static_cast<QLineEdit *>(watched)->selectAll();
    }
    return QDialog::eventFilter(watched, event);
}

void SettingsDialog::closeEvent(QCloseEvent *event)
{
    // The close box stores like OK but asks for no reload.
    store();
    QDialog::closeEvent(event);
    if (finished)
        finished(true, false);
}

}  // namespace imagora
