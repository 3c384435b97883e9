// The input panels a script places on the set panel of the setup window: a
// labelled text field (TCEditPanel), a labelled folder field with a browse
// button (TCFilePanel), a labelled drop-down list (TCListPanel) and a check
// box (TCCheckBox). InputPanels keeps four tables of 50 slots and executes
// the panels' install commands:
//
//   sCreateEditPan sInitEditPan sSetEditPanText sGetEditPanText
//   sEnableEditPan sVisibleEditPan sFocusEditPan        (and the same with
//   File for folder panels, plus sFileBrowserStyle)
//   sCreateListPan sInitListPan sSetListIndex sGetListIndex sSetListPanText
//   sGetListPanText sSetListPanTextList sEnableListPan sVisibleListPan
//   sFocusListPan
//   sCreateChBox sInitChBox sSetChBoxText sSetChBoxOnOff sGetChBoxOnOff
//   sEnableChBox sVisibleChBox sFocusChBox
//
// Positions are relative to the panel origin (the set panel's top left
// corner in the parent control). Every command except the create commands
// addresses the panel of that id in the highest used slot; an unknown id, a
// full table or a missing argument makes a command do nothing (reading
// commands leave their variable unchanged, "sGetListIndex" writes -1).
// Slots are not reused until the tables are cleared.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace tavro::setup {
class Script;
}

namespace tavro::setup::window {

// The labelled field of edit and folder panels (label at y 2, field at y 17,
// height 21).
class TCLabelledPanel : public QWidget {
public:
    explicit TCLabelledPanel(QWidget *parent);
    int32_t id = -1;
    QLabel *Label1;
    QLineEdit *Edit1;
};

class TCEditPanel : public TCLabelledPanel {
public:
    explicit TCEditPanel(QWidget *parent);
    QToolButton *SButtUp, *SButtDown;  // spin buttons, kept hidden
};

class TCFilePanel : public TCLabelledPanel {
public:
    explicit TCFilePanel(QWidget *parent);
    QToolButton *SpeedButton1;  // the browse button, 23 x 21
    int32_t *browseStyle = nullptr;

private:
    void browse();
};

class TCListPanel : public QWidget {
public:
    explicit TCListPanel(QWidget *parent);
    int32_t id = -1;
    bool sorted = false;
    QLabel *Label1;
    QComboBox *ComboBox1;
    // Replaces the items (sorted when the panel keeps them sorted), keeping
    // the list's text.
    void setItems(std::vector<std::string> items);
    int32_t selectedIndex() const;
};

class TCCheckBox : public QWidget {
public:
    explicit TCCheckBox(QWidget *parent);
    int32_t id = -1;
    QCheckBox *CheckBox1;
    bool frameShown() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The browse of a folder panel: style 1 the folder dialog from the field's
// nearest existing folder, style 0 the file-open dialog as a folder picker
// (placeholder name "_"). The new field text, or empty when cancelled.
std::string BrowseFolder(int32_t style, const std::string &label, const std::string &field);

class InputPanels {
public:
    static constexpr int kSlots = 50;

    // The parent control and the panel origin in it (from the runner).
    void setContext(QWidget *parent, int32_t left, int32_t top);
    // Destroys every panel and empties the tables.
    void clear();
    // Hides every panel (a page left by the Back button); the page shown
    // again creates or shows its own.
    void hideAll();
    // Executes the panel command `name`; false when it is none.
    bool command(Script &script, const char *name);

    int32_t browseStyle() const { return browseStyle_; }
    // The panels for tests and screenshots (null when not found).
    TCEditPanel *edit(int32_t id) const;
    TCFilePanel *file(int32_t id) const;
    TCListPanel *list(int32_t id) const;
    TCCheckBox *checkBox(int32_t id) const;
    int editCount() const { return static_cast<int>(edits_.size()); }

private:
    void initLabelled(TCLabelledPanel &panel, Script &s, int32_t defaultMax);
    void initList(TCListPanel &panel, Script &s);
    void initCheckBox(TCCheckBox &panel, Script &s);
    void place(QWidget &panel, Script &s);
    bool labelledCommand(Script &s, const char *name);
    bool listCommand(Script &s, const char *name);
    bool checkBoxCommand(Script &s, const char *name);

    QWidget *parent_ = nullptr;
    int32_t left_ = 0, top_ = 0;
    int32_t browseStyle_ = 2;
    std::vector<std::unique_ptr<TCEditPanel>> edits_;
    std::vector<std::unique_ptr<TCFilePanel>> files_;
    std::vector<std::unique_ptr<TCListPanel>> lists_;
    std::vector<std::unique_ptr<TCCheckBox>> checkBoxes_;
};

}  // namespace tavro::setup::window
