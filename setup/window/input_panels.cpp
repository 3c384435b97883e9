/*
 * Creates and drives the input panels that script commands place on a parent widget.
 * InputPanels::command receives each command name and handles the browser-style setting itself.
 * Any other name goes to the labelled, list and check-box handlers in turn, and the first one that
 * recognizes it consumes it. Create commands append a panel to one of four tables, each capped at
 * kSlots, and all other commands look up a panel by id, starting from the newest end. Panels
 * created before setContext get a null parent and origin 0,0. Folder panels read the shared
 * browseStyle_ through a pointer when their button is clicked.
 */
#include "window/input_panels.h"

#include "window/comma_text.h"
#include "window/window_texts.h"

#include "file_dialog.h"

#include "tool/text.h"
#include "tool/files.h"
#include "script/script.h"

#include "tavrolib/c00_system.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPaintEvent>

#include <algorithm>
#include <cstring>

namespace tavro::setup::window {

using panels::fromLibrary;
using panels::fromLibraryName;
using panels::toLibrary;
using panels::toLibraryName;

namespace {

// Text read back into script variables is cut to this many chars of library text.
constexpr int32_t kTextMax = 520;
// Default input cap for folder fields when the init command gives no maximum.
constexpr int32_t kFolderFieldMax = 265;
// Panel layout in pixels: the field starts at y 17 below the label and is 21 high, inside a panel
// 40 high.
constexpr int kFieldTop = 17, kFieldHeight = 21, kPanelHeight = 40;
constexpr int kBrowseWidth = 23;

// Searches from the back, so when several panels share an id the most recently created one wins,
// since create never checks ids. Returns null when none matches.
template <class Panel>
Panel *findPanel(const std::vector<std::unique_ptr<Panel>> &table, int32_t id)
{
    for (auto it = table.rbegin(); it != table.rend(); ++it)
        if ((*it)->id == id)
            return it->get();
    return nullptr;
}

// A new panel in the next free slot, or null when the table is full.
template <class Panel>
Panel *createPanel(std::vector<std::unique_ptr<Panel>> &table, QWidget *parent, int32_t id)
{
    // Tables only grow until clear(), so after 50 creates every further create returns null and
    // the command does nothing.
    if (static_cast<int>(table.size()) >= InputPanels::kSlots)
        return nullptr;
    // The table owns the panel, so clearing the table destroys it.
    table.push_back(std::make_unique<Panel>(parent));
    table.back()->id = id;
    return table.back().get();
}

// Focus requests on a disabled or hidden widget are dropped, not deferred.
void focusWhenPossible(QWidget *widget)
{
    if (widget->isEnabled() && widget->isVisible())
        widget->setFocus(Qt::OtherFocusReason);
}

// Converts to library text and keeps at most kTextMax chars, e.g. a field of 600 chars yields its
// first 520.
std::string cut(const QString &text) { return toLibrary(text).substr(0, kTextMax); }

// The field's text reduced to its nearest existing folder (removing
// trailing path components while more than 2 characters remain).
std::string nearestFolder(std::string path)
{
    // Stops at 2 chars, so a bare "C:" is never tested. An empty result means no existing folder
    // was found.
    while (path.size() > 2) {
        if (platform::fileStatus(path).isFolder())
            return path;
        // The search starts one before the end so a trailing separator is skipped. "C:/a/b"
        // becomes "C:/a/", then "C:/", and "C:/" ends the loop because no separator lies before
        // index 1.
        std::size_t separator = path.find_last_of("/\\", path.size() - 2);
        if (separator == std::string::npos)
            break;
        path.resize(separator + 1);
    }
    return {};
}

}  // namespace

TCLabelledPanel::TCLabelledPanel(QWidget *parent)
    : QWidget(parent), Label1(new QLabel(this)), Edit1(new QLineEdit(this))
{
    // Label on top, field below it. initLabelled later sets the real width of both.
    Label1->move(0, 2);
    Edit1->setGeometry(0, kFieldTop, 100, kFieldHeight);
    resize(100, kPanelHeight);
}

TCEditPanel::TCEditPanel(QWidget *parent)
    : TCLabelledPanel(parent), SButtUp(new QToolButton(this)), SButtDown(new QToolButton(this))
{
    SButtUp->setArrowType(Qt::UpArrow);
    SButtDown->setArrowType(Qt::DownArrow);
    // Kept hidden; no command in this file shows or positions them.
    SButtUp->hide();
    SButtDown->hide();
}

TCFilePanel::TCFilePanel(QWidget *parent) : TCLabelledPanel(parent), SpeedButton1(new QToolButton(this))
{
    SpeedButton1->setText("...");
    SpeedButton1->setToolTip(OwnTextOf(kChooseFolder));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->resize(kBrowseWidth, kFieldHeight);
    // initLabelled later resets this from argument 6, or to kFolderFieldMax when that argument is
    // absent.
    Edit1->setMaxLength(kFolderFieldMax);
    // The button only opens the dialog; browse() puts the chosen folder into Edit1.
    QObject::connect(SpeedButton1, &QToolButton::clicked, this, [this] { browse(); });
}

void TCFilePanel::browse()
{
    // Reads the style through the pointer set by initLabelled, so a later sFileBrowserStyle also
    // affects existing panels; style 2 is used if the pointer was never set. The label becomes the
    // dialog title and the field text the starting point.
    std::string chosen = BrowseFolder(browseStyle ? *browseStyle : 2, toLibrary(Label1->text()),
                                      toLibrary(Edit1->text()));
    // Cancelling, or an invalid choice, leaves the field unchanged.
    if (!chosen.empty())
        Edit1->setText(fromLibrary(chosen));
}

std::string BrowseFolder(int32_t style, const std::string &label, const std::string &field)
{
    // Style 2 means automatic: it becomes 1 when C00_GetWindowsInfo(1, ...) reports at least 1999,
    // otherwise 0.
    if (style == 2)
        style = C00_GetWindowsInfo(1, nullptr, nullptr, nullptr, nullptr, nullptr, 0) >= 1999 ? 1 : 0;
    QFileDialog dialog(nullptr, fromLibrary(label));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    window_language::localizeFileDialog(dialog);
    if (style != 0) {
        // Starts from the nearest existing ancestor of the field text, or from "/" when none
        // exists.
        std::string start = nearestFolder(field);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        dialog.setDirectory(fromLibraryName(start.empty() ? std::string("/") : start));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        std::string folder = toLibraryName(dialog.selectedFiles().first());
        // A selection that is not an existing folder yields empty, so the field keeps its text.
        return platform::fileStatus(folder).isFolder() ? folder : std::string();
    }
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDirectory(fromLibraryName(platform::fileStatus(field).isFolder() ? field : std::string("/")));
    // Filter and preselected name are the placeholder "_", so the user only has to open a folder
    // and accept.
    dialog.setNameFilter("_");
    dialog.selectFile("_");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    std::string path = toLibraryName(dialog.selectedFiles().first());
    // If an existing file was picked, its folder part with the trailing separator is returned,
    // e.g. "/d/x.txt" gives "/d/".
    if (platform::fileStatus(path).isFile())
        return path.substr(0, path.find_last_of("/\\") + 1);
    // Otherwise one char is dropped: accepting the placeholder as "/d/_" gives "/d/".
    if (!path.empty() && path.back() != '/' && path.back() != '\\')
        path.pop_back();
    return path;
}

TCListPanel::TCListPanel(QWidget *parent) : QWidget(parent), Label1(new QLabel(this)), ComboBox1(new QComboBox(this))
{
    Label1->move(0, 2);
    ComboBox1->setGeometry(0, kFieldTop, 100, kFieldHeight);
    resize(100, kPanelHeight);
}

void TCListPanel::setItems(std::vector<std::string> items)
{
    // Sorting uses the byte order of the library strings, before they are converted to QString.
    if (sorted)
        std::sort(items.begin(), items.end());
    // The current text is saved before clear() and restored only for editable lists; a fixed list
    // gets no restored selection.
    QString text = ComboBox1->currentText();
    ComboBox1->clear();
    for (const std::string &item : items)
        ComboBox1->addItem(fromLibrary(item));
    if (ComboBox1->isEditable())
        ComboBox1->setEditText(text);
}

int32_t TCListPanel::selectedIndex() const
{
    // A fixed list reports the combo box index. An editable one reports the index of the item
    // whose text matches the typed text exactly and case-sensitively, or -1 when the typed text is
    // no item.
    if (!ComboBox1->isEditable())
        return ComboBox1->currentIndex();
    return ComboBox1->findText(ComboBox1->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

TCCheckBox::TCCheckBox(QWidget *parent) : QWidget(parent), CheckBox1(new QCheckBox(this))
{
    // The frame is drawn by the container, so it watches the inner check box to repaint when focus
    // enters or leaves.
    CheckBox1->installEventFilter(this);
    int height = CheckBox1->sizeHint().height();
    // A 1-pixel margin on every side leaves room for the dotted focus frame.
    CheckBox1->setGeometry(1, 1, 98, height);
    resize(100, height + 2);
}

bool TCCheckBox::frameShown() const
{
    // The frame shows only while the check box has focus and C00_GetWindowsInfo(1, ...) reports
    // more than 2000.
    return CheckBox1->hasFocus() && C00_GetWindowsInfo(1, nullptr, nullptr, nullptr, nullptr, nullptr, 0) > 2000;
}

bool TCCheckBox::eventFilter(QObject *watched, QEvent *event)
{
    // Repaints on a focus change so the frame appears or vanishes; the event is still passed on.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        update();
    return QWidget::eventFilter(watched, event);
}

void TCCheckBox::paintEvent(QPaintEvent *)
{
    if (!frameShown())
        return;
    QPainter painter(this);
    painter.setPen(QPen(palette().windowText().color(), 1, Qt::DotLine));
    // Adjusted by -1 so the 1-pixel rectangle lies on the widget's last row and column rather than
    // outside them.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Only stored: panels created afterwards use these values, while existing panels keep their place.
void InputPanels::setContext(QWidget *parent, int32_t left, int32_t top)
{
    parent_ = parent;
    left_ = left;
    top_ = top;
}

void InputPanels::clear()
{
    // Destroying the panels removes them from the parent. The browse style returns to automatic
    // (2).
    edits_.clear();
    files_.clear();
    lists_.clear();
    checkBoxes_.clear();
    browseStyle_ = 2;
}

// Panels and their values stay; only visibility changes.
void InputPanels::hideAll()
{
    for (const auto &panel : edits_)
        panel->hide();
    for (const auto &panel : files_)
        panel->hide();
    for (const auto &panel : lists_)
        panel->hide();
    for (const auto &panel : checkBoxes_)
        panel->hide();
}

TCEditPanel *InputPanels::edit(int32_t id) const { return findPanel(edits_, id); }
TCFilePanel *InputPanels::file(int32_t id) const { return findPanel(files_, id); }
TCListPanel *InputPanels::list(int32_t id) const { return findPanel(lists_, id); }
TCCheckBox *InputPanels::checkBox(int32_t id) const { return findPanel(checkBoxes_, id); }

void InputPanels::place(QWidget &panel, Script &s)
{
    // Arguments 1 and 2 are offsets from the panel origin. Argument 3 is the width, at least 1,
    // and the constructor's height stays.
    panel.move(left_ + s.argInt(1), top_ + s.argInt(2));
    panel.resize(std::max(s.argInt(3), 1), panel.height());
}

void InputPanels::initLabelled(TCLabelledPanel &panel, Script &s, int32_t defaultMax)
{
    place(panel, s);
    // Argument 4 is the label, argument 5 the initial field text.
    panel.Label1->setText(fromLibrary(s.argText(4)));
    panel.Label1->adjustSize();
    panel.Edit1->setText(fromLibrary(s.argText(5)));
    int fieldWidth = panel.width();
    // Only folder panels get the shared browse style and a button.
    if (auto *file = dynamic_cast<TCFilePanel *>(&panel)) {
        file->browseStyle = &browseStyle_;
        // The field gives up the button width plus a 1-pixel gap: a 200-wide panel gets a 176-wide
        // field and the button at x 177, ending at 200.
        fieldWidth = std::max(panel.width() - kBrowseWidth - 1, 1);
        file->SpeedButton1->move(fieldWidth + 1, kFieldTop);
    }
    panel.Edit1->resize(fieldWidth, kFieldHeight);
    // Argument 6 sets the maximum length. Without it, edit panels get 0 and folder panels 265, and
    // 0 or less becomes 32767.
    int32_t max = s.hasArg(6) ? s.argInt(6) : defaultMax;
    panel.Edit1->setMaxLength(max > 0 ? max : 32767);
    panel.show();
}

void InputPanels::initList(TCListPanel &panel, Script &s)
{
    place(panel, s);
    panel.Label1->setText(fromLibrary(s.argText(4)));
    panel.Label1->adjustSize();
    panel.ComboBox1->resize(panel.width(), kFieldHeight);
    // Argument 8 holds flags: bit 1 keeps the items sorted, bit 2 makes the list fixed (not
    // editable).
    int32_t flags = s.hasArg(8) ? s.argInt(8) : 0;
    panel.sorted = (flags & 1) != 0;
    panel.ComboBox1->setEditable((flags & 2) == 0);
    // The line edit exists only in editable mode, so setEditable must come first. A fixed list
    // ignores argument 6.
    if (s.hasArg(6) && panel.ComboBox1->lineEdit() && s.argInt(6) > 0)
        panel.ComboBox1->lineEdit()->setMaxLength(s.argInt(6));
    // Argument 7, when non-empty, is a comma text of items.
    if (s.hasArg(7) && *s.argText(7))
        panel.setItems(SplitCommaText(s.argText(7)));
    // Selects the first item, or none for an empty list, before the value is applied.
    panel.ComboBox1->setCurrentIndex(panel.ComboBox1->count() > 0 ? 0 : -1);
    QString value = fromLibrary(s.argText(5));
    // An editable list shows argument 5 as typed text even if it is no item. A fixed list selects
    // an exact match and otherwise keeps the first item.
    if (panel.ComboBox1->isEditable()) {
        panel.ComboBox1->setEditText(value);
    } else {
        int found = panel.ComboBox1->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (found >= 0)
            panel.ComboBox1->setCurrentIndex(found);
    }
    panel.show();
}

void InputPanels::initCheckBox(TCCheckBox &panel, Script &s)
{
    place(panel, s);
    // Height follows the check box's size hint plus the 2-pixel frame margin; the width comes from
    // argument 3.
    int height = panel.CheckBox1->sizeHint().height();
    panel.resize(panel.width(), height + 2);
    panel.CheckBox1->setGeometry(1, 1, std::max(panel.width() - 2, 1), height);
    panel.CheckBox1->setText(fromLibrary(s.argText(4)));
    panel.CheckBox1->setChecked(s.argInt(5) != 0);
    panel.show();
}

bool InputPanels::command(Script &s, const char *name)
{
    // Applies to all folder panels, existing ones included, since they read browseStyle_ through a
    // pointer.
    if (std::strcmp(name, "sFileBrowserStyle") == 0) {
        browseStyle_ = s.argInt(0);
        return true;
    }
    // Short-circuits: the first handler that recognizes the name consumes it.
    return labelledCommand(s, name) || listCommand(s, name) || checkBoxCommand(s, name);
}

// The command's name with the panel kind ("EditPan", "FilePan") replaced
// by '#': "sSet#Text", "sCreate#", ... Empty when it names neither kind.
static std::string labelledVerb(const char *name, const char *kind)
{
    // E.g. "sSetFilePanText" with kind "FilePan" gives "sSet#Text", so both kinds share one set of
    // verbs.
    std::string verb = name;
    std::size_t at = verb.find(kind);
    if (at == std::string::npos)
        return {};
    return verb.replace(at, std::strlen(kind), "#");
}

bool InputPanels::labelledCommand(Script &s, const char *name)
{
    // Names containing "FilePan" address folder panels; all other names are tried as edit panels.
    const bool folder = std::strstr(name, "FilePan") != nullptr;
    std::string verb = labelledVerb(name, folder ? "FilePan" : "EditPan");
    if (verb.empty())
        return false;
    int32_t id = s.argInt(0);
    if (verb == "sCreate#" || verb == "sInit#") {
        // Without argument 5 the command is still consumed but does nothing.
        if (!s.hasArg(5))
            return true;
        const bool create = verb == "sCreate#";
        // Create appends a new panel; init re-initializes the newest existing panel with that id.
        TCLabelledPanel *panel = folder ? static_cast<TCLabelledPanel *>(create ? createPanel(files_, parent_, id)
                                                                                 : file(id))
                                        : (create ? createPanel(edits_, parent_, id) : edit(id));
        if (panel)
            initLabelled(*panel, s, folder ? kFolderFieldMax : 0);
        return true;
    }
    // Any other verb returns false so the remaining handlers can try the name.
    if (verb != "sSet#Text" && verb != "sGet#Text" && verb != "sEnable#" && verb != "sVisible#" && verb != "sFocus#")
        return false;
    TCLabelledPanel *panel = folder ? static_cast<TCLabelledPanel *>(file(id)) : edit(id);
    // An unknown id consumes the command without effect.
    if (!panel)
        return true;
    if (verb == "sSet#Text") {
        panel->Edit1->setText(fromLibrary(s.argText(1)));
        // Setting the text also shows the panel.
        panel->show();
    } else if (verb == "sGet#Text") {
        // Writes back only when argument 1 is a string variable, cut to kTextMax.
        if (s.strVarArg(1))
            s.setStrArg(1, cut(panel->Edit1->text()).c_str());
    } else if (verb == "sEnable#") {
        panel->setEnabled(s.argInt(1) != 0);
    } else if (verb == "sVisible#") {
        panel->setVisible(s.argInt(1) != 0);
    } else {
        focusWhenPossible(panel->Edit1);
    }
    return true;
}

bool InputPanels::listCommand(Script &s, const char *name)
{
    int32_t id = s.argInt(0);
    if (std::strcmp(name, "sCreateListPan") == 0 || std::strcmp(name, "sInitListPan") == 0) {
        if (!s.hasArg(5))
            return true;
        // Both names start with 's', so the second char tells create from init.
        TCListPanel *panel = name[1] == 'C' ? createPanel(lists_, parent_, id) : list(id);
        if (panel)
            initList(*panel, s);
        return true;
    }
    if (std::strcmp(name, "sGetListIndex") == 0) {
        TCListPanel *panel = list(id);
        // Unlike the other read commands, this one always writes: -1 for an unknown id.
        s.setIntArg(1, panel ? panel->selectedIndex() : -1);
        return true;
    }
    const bool known = std::strcmp(name, "sSetListIndex") == 0 || std::strcmp(name, "sSetListPanText") == 0 ||
                       std::strcmp(name, "sGetListPanText") == 0 || std::strcmp(name, "sSetListPanTextList") == 0 ||
                       std::strcmp(name, "sEnableListPan") == 0 || std::strcmp(name, "sVisibleListPan") == 0 ||
                       std::strcmp(name, "sFocusListPan") == 0;
    if (!known)
        return false;
    TCListPanel *panel = list(id);
    if (!panel)
        return true;
    QComboBox *box = panel->ComboBox1;
    if (std::strcmp(name, "sSetListIndex") == 0) {
        int32_t index = s.argInt(1);
        // Indexes outside -1 to count-1 are ignored. -1 deselects and, in an editable list, also
        // clears the text.
        if (index >= -1 && index < box->count())
            box->setCurrentIndex(index);
        if (index == -1 && box->isEditable())
            box->setEditText(QString());
    } else if (std::strcmp(name, "sSetListPanText") == 0) {
        QString value = fromLibrary(s.argText(1));
        // Same rule as initList: an editable list takes any text, a fixed list only an exact item.
        if (box->isEditable())
            box->setEditText(value);
        else if (int found = box->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive); found >= 0)
            box->setCurrentIndex(found);
        panel->show();
    } else if (std::strcmp(name, "sGetListPanText") == 0) {
        if (s.strVarArg(1))
            s.setStrArg(1, cut(box->currentText()).c_str());
    } else if (std::strcmp(name, "sSetListPanTextList") == 0) {
        // Argument 2 chooses the format: non-zero means a comma text, zero means one item per
        // line.
        panel->setItems(s.argInt(2) != 0 ? SplitCommaText(s.argText(1)) : SplitLines(s.argText(1)));
        panel->show();
    } else if (std::strcmp(name, "sEnableListPan") == 0) {
        panel->setEnabled(s.argInt(1) != 0);
    } else if (std::strcmp(name, "sVisibleListPan") == 0) {
        panel->setVisible(s.argInt(1) != 0);
    } else {
        focusWhenPossible(box);
    }
    return true;
}

bool InputPanels::checkBoxCommand(Script &s, const char *name)
{
    int32_t id = s.argInt(0);
    if (std::strcmp(name, "sCreateChBox") == 0 || std::strcmp(name, "sInitChBox") == 0) {
        if (!s.hasArg(5))
            return true;
        TCCheckBox *panel = name[1] == 'C' ? createPanel(checkBoxes_, parent_, id) : checkBox(id);
        if (panel)
            initCheckBox(*panel, s);
        return true;
    }
    const bool known = std::strcmp(name, "sSetChBoxText") == 0 || std::strcmp(name, "sSetChBoxOnOff") == 0 ||
                       std::strcmp(name, "sGetChBoxOnOff") == 0 || std::strcmp(name, "sEnableChBox") == 0 ||
                       std::strcmp(name, "sVisibleChBox") == 0 || std::strcmp(name, "sFocusChBox") == 0;
    if (!known)
        return false;
    TCCheckBox *panel = checkBox(id);
    if (!panel)
        return true;
    // Enabling acts on the check box alone, while visibility acts on the container, which holds
    // the frame.
    if (std::strcmp(name, "sSetChBoxText") == 0)
        panel->CheckBox1->setText(fromLibrary(s.argText(1)));
    else if (std::strcmp(name, "sSetChBoxOnOff") == 0)
        panel->CheckBox1->setChecked(s.argInt(1) != 0);
    else if (std::strcmp(name, "sGetChBoxOnOff") == 0)
        s.setIntArg(1, panel->CheckBox1->isChecked() ? 1 : 0);
    else if (std::strcmp(name, "sEnableChBox") == 0)
        panel->CheckBox1->setEnabled(s.argInt(1) != 0);
    else if (std::strcmp(name, "sVisibleChBox") == 0)
        panel->setVisible(s.argInt(1) != 0);
    else
        focusWhenPossible(panel->CheckBox1);
    return true;
}

}  // namespace tavro::setup::window
