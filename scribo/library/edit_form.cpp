// The editor window: its controls, showing, hiding and closing, and the
// set-up calls of the C interface.
#include "library/edit_form.h"

#include "library/tavrolib.h"
#include "library/changes/change_watch.h"
#include "library/find_dialog.h"
#include "library/editor_files.h"
#include "library/margin_ruler.h"
#include "library/phrases/box.h"
#include "library/phrases/phrase_list.h"
#include "library/protection.h"
#include "library/registry.h"
#include "library/rich_editor.h"
#include "library/spelling/spell_check.h"
#include "library/start_up.h"
#include "library/tables/table_menu.h"
#include "library/texts.h"
#include "rtf/codepage.h"
#include "scribo.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>

#include <algorithm>

namespace scribo {

namespace {

// Flags for a window without a parent: top-level, kept above others, with title, system menu,
// maximise and close buttons; CustomizeWindowHint leaves out any hint not listed.
constexpr Qt::WindowFlags kFloatingFlags = Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                                           Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                           Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;

// The standard colours; their names are texts text::FirstColour + index.
constexpr QRgb kColours[] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
    0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// Creates an auto-raised button, checkable if asked, at a fixed place in parent coordinates rather
// than in a layout.
QToolButton *toolButton(QWidget *parent, const char *name, const QString &text, QRect place, bool checkable)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setCheckable(checkable);
    button->setAutoRaise(true);
    button->setGeometry(place);
    return button;
}

// A place from the settings kept on the screens: sizes within the screens'
// area, at least a corner of the window on them.
QRect placeOnScreens(QRect wanted)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen an area of 1024 x 768 is assumed.
    QRect area = screen ? screen->availableVirtualGeometry() : QRect(0, 0, 1024, 768);
    wanted.setWidth(std::clamp(wanted.width(), 1, area.width()));
    wanted.setHeight(std::clamp(wanted.height(), 1, area.height()));
    // The left edge is kept between the place where 50 pixels of the window remain on the left and
    // 50 pixels short of the area's right edge. With an area of 0 to 1919 and a width of 600, that
    // is -550 to 1869.
    int right = area.right() - 50;
    wanted.moveLeft(std::clamp(wanted.left(), std::min(area.left() - wanted.width() + 50, right), right));
    // The top stays inside the area and at least 50 pixels above its bottom, so the top edge is
    // never off the screens.
    wanted.moveTop(std::clamp(wanted.top(), area.top(), std::max(area.top(), area.bottom() - 50)));
    return wanted;
}

}  // namespace

// With no parent the form is its own floating window with kFloatingFlags; with one it is a plain
// child widget, and floating_ records which.
EditForm::EditForm(QWidget *parent, QObject *notify, uint32_t message, const QString &caption)
    : QWidget(parent, parent ? Qt::Widget : kFloatingFlags),
      notifier_(notify, message),
      settingsFile_(message),
      floating_(parent == nullptr)
{
    setObjectName(QStringLiteral("EditForm"));
    // The language texts start from the built-in ones; setLanguageItem replaces items 2 to 14
    // later.
    for (int item = text::FirstItem; item <= text::LastItem; ++item)
        language_[item] = tx(item);
    readStartUpSwitches();
    buildControls();
    buildContextMenu();
    setWindowTitle(caption);
    // The design's size; its minimum of 480 x 100 is not kept, as the window
    // opens without size constraints (the host sets its own), so that a
    // saved place smaller than the design is restored as it was saved.
    resize(681, 183);
    richEditor_->setFont(QFont(fontName_, fontSize_));
    // The host's message number is also kept on the text area as its "tag" property.
    richEditor_->setProperty("tag", message);
    registerEditor(this);

    // Start-up: the older phrase file and the phrase list.
    const Library *functions = library();
    // The older phrase file is looked for in the application's folder, and phrases_->start is
    // given that name below.
    QString older = QDir(fromLibraryName(functions ? functions->C04_GetApplicationPath() : nullptr))
                        .filePath(QStringLiteral("fraze.dxt"));
    // When the start-up switch asks for messages, the file names in use are shown in a box that
    // does not block and deletes itself when closed.
    if (showMessages_) {
        auto *box = new QMessageBox(QMessageBox::Information, caption,
                                    QStringLiteral("IniFileName: %1\nDxtFileName: %2\nOldDxtName: %3")
                                        .arg(fromLibraryName(editorFileName("EdDll").constData()), phrases_->filePath(), older),
                                    QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("StartUpMessage"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
    }
    phrases_->start(older);

    // WP_OPEN is posted before the settings are read, so it carries the size set by resize above,
    // packed into two halves.
    notifier_.post(WP_OPEN, packedSize());
    richEditor_->clear();
    // Panel 1 starts empty; applyLanguage only rewrites it once it holds a text.
    statusPanels_[1]->clear();
    // The saved settings give the phrase markers and the line-end option, and for a floating
    // window also its place.
    applySettings(settingsFile_.read());
    applyLanguage();
    updateCaret();
}

// The newer style takes the desktop's own font; the older one the design's
// "Courier New" of 8 points.
void EditForm::readStartUpSwitches()
{
    // The switches are read from the process's command-line arguments.
    StartUpSwitches switches = readSwitches(QCoreApplication::arguments());
    showMessages_ = switches.showMessages;
    setFont(switches.newStyle ? QApplication::font() : QFont(QStringLiteral("Courier New"), 8));
}

EditForm::~EditForm()
{
    // Released in the body, before unregisterEditor, rather than with the other members after it.
    phrases_.reset();  // with an open phrase editor
    unregisterEditor(this);
}

// ---- construction ---------------------------------------------------------

void EditForm::buildControls()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // layout_ holds the tool panel and the text area; setControls turns its direction to put the
    // panel left of or above the text.
    layout_ = new QBoxLayout(QBoxLayout::TopToBottom);
    layout_->setSpacing(0);
    outer->addLayout(layout_, 1);

    toolPanel_ = new QWidget(this);
    toolPanel_->setObjectName(QStringLiteral("ToolPanel"));
    // This height holds until setControls gives the panel a size of its own.
    toolPanel_->setFixedHeight(36);
    layout_->addWidget(toolPanel_);

    boldButton_ = toolButton(toolPanel_, "BoldButton", QStringLiteral("B"), {8, 8, 25, 22}, true);
    italicButton_ = toolButton(toolPanel_, "ItalicButton", QStringLiteral("I"), {36, 8, 25, 22}, true);
    underlineButton_ = toolButton(toolPanel_, "UnderlineButton", QStringLiteral("U"), {64, 8, 25, 22}, true);
    // One font is switched through bold, italic and underline in turn, so each button shows its
    // own style and only that one.
    QFont font = boldButton_->font();
    font.setBold(true);
    boldButton_->setFont(font);
    font.setBold(false);
    font.setItalic(true);
    italicButton_->setFont(font);
    font.setItalic(false);
    font.setUnderline(true);
    underlineButton_->setFont(font);

    colorBox_ = new QComboBox(toolPanel_);
    colorBox_->setObjectName(QStringLiteral("ColorBox"));
    colorBox_->setGeometry(102, 4, 39, 22);
    // Each colour entry carries its QColor as item data and its name as tooltip; the index into
    // kColours also picks the name text.
    for (int index = 0; index < int(std::size(kColours)); ++index) {
        QPixmap swatch(12, 12);
        swatch.fill(QColor(kColours[index]));
        colorBox_->addItem(QIcon(swatch), QString(), QColor(kColours[index]));
        colorBox_->setItemData(index, tx(text::FirstColour + index), Qt::ToolTipRole);
    }
    colorBox_->setCurrentIndex(0);

    sortButton_ = toolButton(toolPanel_, "SortButton", QStringLiteral("\u2195"), {572, 8, 25, 22}, true);
    phraseComboBox_ = new phrases::PhraseBox(toolPanel_);
    phraseComboBox_->setGeometry(147, 4, 299, 22);
    // Says what the box is while it is empty (it is no font box).
    phraseComboBox_->lineEdit()->setPlaceholderText(tx(text::PhraseBoxHint));
    gdtButton_ = toolButton(toolPanel_, "GDTButton", QStringLiteral("G"), {512, 8, 25, 22}, false);
    notepadButton_ = toolButton(toolPanel_, "SpeedButtonNotepad", QStringLiteral("\u270e"), {468, 8, 25, 22}, false);
    notepadButton_->setToolTip(tx(text::PhrasesEditing));
    phraseAddButton_ = toolButton(toolPanel_, "PhraseAddButton", QStringLiteral("+"), {600, 0, 25, 22}, false);
    phraseDeleteButton_ = toolButton(toolPanel_, "PhraseDeleteButton", QStringLiteral("-"), {632, 0, 25, 22}, false);
    labelEditor_ = new QLabel(toolPanel_);
    labelEditor_->setObjectName(QStringLiteral("LabelEditor"));
    labelEditor_->hide();

    panelEditor_ = new QWidget(this);
    panelEditor_->setObjectName(QStringLiteral("PanelEditor"));
    auto *editorLayout = new QVBoxLayout(panelEditor_);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    editorLayout->setSpacing(0);
    panelMargins_ = new MarginRuler(panelEditor_);
    panelMargins_->hide();
    editorLayout->addWidget(panelMargins_);
    richEditor_ = new RichEditor(panelEditor_);
    richEditor_->setObjectName(QStringLiteral("RichEditor"));
    // The spell checker works on the text area; its redrawing state tells the change watch below
    // to ignore the changes its underlines make.
    spellCheck_ = std::make_unique<spelling::SpellCheck>(richEditor_);
    editorLayout->addWidget(richEditor_, 1);
    layout_->addWidget(panelEditor_, 1);

    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName(QStringLiteral("StatusBar"));
    statusBar_->setSizeGripEnabled(false);
    statusBar_->setToolTip(tx(text::StatusHint));
    // These are minimum widths only; widenStatusPanels grows a panel whose text needs more.
    const int widths[4] = {100, 100, 100, 50};
    for (int i = 0; i < 4; ++i) {
        statusPanels_[i] = new QLabel(statusBar_);
        statusPanels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        statusPanels_[i]->setMinimumWidth(widths[i]);
        statusBar_->addWidget(statusPanels_[i]);
    }
    outer->addWidget(statusBar_);

    // The numbers given to applyFormat are those control() uses for the same controls: 1 to 3 the
    // style buttons, 4 the colour box.
    connect(boldButton_, &QToolButton::clicked, this, [this] { applyFormat(1); });
    connect(italicButton_, &QToolButton::clicked, this, [this] { applyFormat(2); });
    connect(underlineButton_, &QToolButton::clicked, this, [this] { applyFormat(3); });
    connect(colorBox_, &QComboBox::activated, this, [this] { applyFormat(4); });
    // The watch is created on the text area's document. Redraws of the spelling marks are ignored,
    // and its two reports go to showLimitWarning and textEdited.
    changes_ = std::make_unique<changes::ChangeWatch>(richEditor_->document());
    changes_->redrawing = [this] { return spellCheck_->redrawing(); };
    changes_->limitsExceeded = [this] { showLimitWarning(); };
    changes_->edited = [this](qsizetype before, qsizetype now) { textEdited(before, now); };
    // A caret move without a selection, and a change of the selection, both call selectionChanged.
    connect(richEditor_, &QTextEdit::cursorPositionChanged, this, &EditForm::selectionChanged);
    connect(richEditor_, &QTextEdit::selectionChanged, this, &EditForm::selectionChanged);

    // The text area asks for the current limits on each call, so a later setLimits takes effect
    // without binding anything again.
    richEditor_->lineLimit = [this](const QString &line) { return changes_->limits().lineLimit(line); };
    richEditor_->maxLength = [this] { return changes_->limits().maxLength(); };
    richEditor_->keyTyped = [this](char16_t character, uint32_t flags) { keyTyped(character, flags); };
    richEditor_->mouseReleased = [this](QPoint at) {
        updateCaret();
        // The click point is packed into two halves for WP_EDITORCLICK, after the caret display is
        // updated.
        notifier_.post(WP_EDITORCLICK, packHalves(at.x(), at.y()));
    };
    richEditor_->helpRequested = [this] { notifier_.post(WP_HELP, 0); };
    richEditor_->insertToggled = [this] { applyLanguage(); };
    richEditor_->command = [this](Command command) { runCommand(command); };
    // Enter runs Find Next only while the find dialog exists and shows; otherwise it gives false.
    richEditor_->enterTaken = [this] {
        if (!findDialog_ || !findDialog_->isVisible())
            return false;
        findNext(findDialog_);
        return true;
    };
    // Escape gives true only when it closed a visible find or replace dialog.
    richEditor_->escapeTaken = [this] { return closeSearch(); };
    // Protection is lifted while an InternalChange is alive, while printing, and during
    // appendItem's insertion.
    richEditor_->protectionOff = [this] { return InternalChange::on() || printing_ || protecting_; };

    phrases_ = std::make_unique<phrases::PhraseList>(fromLibraryName(editorFileName("EdPhr", "dxt").constData()), this,
                                                     richEditor_, notifier_,
                                                     phrases::Controls{phraseComboBox_, sortButton_, notepadButton_});
    phrases_->dressEditor = [this](EditForm &editor) { dressPhraseEditor(editor); };
    phrases_->inserted = [this] { applyParagraphFormat(); };
    // Either state of the sort button calls show on the phrase list.
    connect(sortButton_, &QToolButton::toggled, this, [this] { phrases_->show(); });
    phraseComboBox_->chosen = [this](int index) { phrases_->insert(index); };
    // The open phrase list reaches from the box's left edge to the form's right edge.
    phraseComboBox_->openWidth = [this] { return width() - phraseComboBox_->x(); };
    connect(phraseAddButton_, &QToolButton::clicked, this, [this] { phrases_->add(); });
    connect(phraseDeleteButton_, &QToolButton::clicked, this, [this] { phrases_->remove(); });
    connect(notepadButton_, &QToolButton::clicked, this, &EditForm::openPhraseEditor);
    connect(gdtButton_, &QToolButton::clicked, this, &EditForm::openGdtList);
    // A second handler for the same signal, connected after the one that applies the colour, gives
    // the focus back to the text.
    connect(colorBox_, &QComboBox::activated, richEditor_, [this] { richEditor_->setFocus(); });
    panelMargins_->moved = [this](int marker, int centre) { marginMoved(marker, centre); };
}

void EditForm::buildContextMenu()
{
    contextMenu_ = new QMenu(this);
    contextMenu_->setObjectName(QStringLiteral("ContextMenu"));
    // Each action starts without text; applyLanguage sets the texts and their keys.
    auto item = [this](const char *name, auto *receiver, auto slot) {
        QAction *action = contextMenu_->addAction(QString(), receiver, slot);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    undoItem_ = item("Undo", richEditor_, &RichEditor::guardedUndo);
    redoItem_ = item("Redo", richEditor_, &RichEditor::guardedRedo);
    contextMenu_->addSeparator();
    cutItem_ = item("Cut", this, &EditForm::cut);
    // menuItems_ holds Copy, Paste and Select All at 0 to 2, a separator at 3, the phrase option
    // at 4 and Edit Phrases at 5; applyLanguage reads text 9 + index for each.
    menuItems_[0] = item("Copy", this, &EditForm::copy);
    menuItems_[1] = item("Paste", this, &EditForm::paste);
    menuItems_[2] = item("SelectAll", richEditor_, &QTextEdit::selectAll);
    menuItems_[3] = contextMenu_->addSeparator();
    // The option works through toggled, so its triggered slot does nothing; Ctrl+N toggles it
    // through runCommand.
    menuItems_[4] = item("PhraseWithLineEnd", this, [] {});
    menuItems_[4]->setCheckable(true);
    connect(menuItems_[4], &QAction::toggled, this, [this](bool on) { phrases_->setWithLineEnd(on); });
    menuItems_[5] = item("EditPhrases", this, &EditForm::openPhraseEditor);
    contextMenu_->addSeparator();
    tables_ = std::make_unique<tables::TableMenu>(richEditor_);
    // The table items are added once here and filled again at each popup, before the spelling
    // items.
    tables_->fill(contextMenu_);
    printItem_ = item("Print", this, &EditForm::print);
    previewItem_ = item("PrintPreview", this, &EditForm::printPreview);
    richEditor_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(richEditor_, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) {
                QTextDocument *document = richEditor_->document();
                // Undo and Redo follow the document's own stacks each time the menu opens.
                undoItem_->setEnabled(document->isUndoAvailable());
                redoItem_->setEnabled(document->isRedoAvailable());
                bool selected = richEditor_->textCursor().hasSelection();
                // Cut and Copy need a selection; Paste stays enabled and checks the clipboard when
                // run.
                cutItem_->setEnabled(selected);
                menuItems_[0]->setEnabled(selected);
                tables_->fill(contextMenu_);
                spellCheck_->fillMenu(contextMenu_, at);
                contextMenu_->popup(richEditor_->viewport()->mapToGlobal(at));
            });
}

void EditForm::applySettings(const EditorSettings &settings)
{
    // The line-feed and tab markers come from the settings' library strings.
    phrases_->setMarkers({fromLibrary(settings.lineFeed.constData()), fromLibrary(settings.horizTab.constData())});
    phrases_->setWithLineEnd(settings.withCrLf);
    menuItems_[4]->setChecked(settings.withCrLf);
    // A child window keeps the place its parent gives it; only a floating one takes the saved
    // place.
    if (!floating_)
        return;
    QRect place = geometry();
    // Each negative setting leaves that part of the current geometry as it is.
    if (settings.left >= 0)
        place.moveLeft(settings.left);
    if (settings.top >= 0)
        place.moveTop(settings.top);
    if (settings.width >= 0)
        place.setWidth(settings.width);
    if (settings.height >= 0)
        place.setHeight(settings.height);
    // The inner rectangle, as CloseEditor writes it: the frame is the
    // window manager's and would move the window by its width on every
    // open and close.
    setGeometry(placeOnScreens(place));
}

void EditForm::applyLanguage()
{
    // Panel 2 shows text 4 in overwrite mode and text 2 in insert mode.
    statusPanels_[2]->setText(language_[richEditor_->overwriteMode() ? 4 : 2]);
    // A cleared panel 1 stays empty; one that shows something is rewritten with text 3.
    if (!statusPanels_[1]->text().isEmpty())
        statusPanels_[1]->setText(language_[3]);
    // An item's keys after a tab, as menus show them.
    auto withKeys = [](const QString &text, const QKeySequence &keys) {
        return text + QLatin1Char('\t') + keys.toString(QKeySequence::NativeText);
    };
    undoItem_->setText(withKeys(tx(text::Undo), QKeySequence::Undo));
    redoItem_->setText(withKeys(tx(text::Redo), QKeySequence::Redo));
    cutItem_->setText(withKeys(tx(text::Cut), QKeySequence::Cut));
    printItem_->setText(withKeys(tx(text::Print), QKeySequence(Qt::CTRL | Qt::Key_P)));
    previewItem_->setText(withKeys(tx(text::PrintPreview), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)));
    const QKeySequence itemKeys[3] = {QKeySequence::Copy, QKeySequence::Paste, QKeySequence::SelectAll};
    // Items 0 to 2 take texts 9 to 11 with the platform's keys for Copy, Paste and Select All.
    for (int item = 0; item < 3; ++item)
        menuItems_[item]->setText(withKeys(language_[9 + item], itemKeys[item]));
    // Items 4 and 5 take texts 13 and 14 without keys; a text of "-" hides its item.
    for (int item = 4; item < 6; ++item) {
        const QString &text = language_[9 + item];
        menuItems_[item]->setText(text);
        menuItems_[item]->setVisible(text != QLatin1String("-"));
    }
}

// ---- showing, hiding, closing ---------------------------------------------

int32_t EditForm::packedSize() const
{
    return packHalves(width(), height());
}

void EditForm::showAt(int32_t left, int32_t top, int32_t width, int32_t height, const QString *caption)
{
    // Each negative argument keeps that part of the current geometry, and sizes are capped at
    // QWIDGETSIZE_MAX.
    QRect place = geometry();
    if (left >= 0)
        place.moveLeft(left);
    if (top >= 0)
        place.moveTop(top);
    if (width >= 0)
        place.setWidth(std::min(width, QWIDGETSIZE_MAX));
    if (height >= 0)
        place.setHeight(std::min(height, QWIDGETSIZE_MAX));
    // The geometry is set only when it changed; a floating window is kept on the screens, and a
    // child one is placed as given.
    if (place != geometry())
        setGeometry(floating_ ? placeOnScreens(place) : place);
    // A null caption keeps the title.
    if (caption)
        setWindowTitle(*caption);
    show();
    raise();
}

void EditForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Posted after the base handler, with the size as shown.
    notifier_.post(WP_SHOW, packedSize());
}

void EditForm::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    notifier_.post(WP_HIDE, 0);
}

void EditForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // After a resize the ruler markers follow the new width, the panels are widened, and the host
    // gets WP_RESIZE with the new size.
    placeMarkers();
    widenStatusPanels();
    notifier_.post(WP_RESIZE, packedSize());
}

// Every panel narrower than its text + 24 pixels is widened to that.
void EditForm::widenStatusPanels()
{
    for (QLabel *panel : statusPanels_) {
        // A text 80 pixels wide needs 104; panels are only widened, never narrowed.
        int wanted = panel->fontMetrics().horizontalAdvance(panel->text()) + 24;
        if (panel->minimumWidth() < wanted)
            panel->setMinimumWidth(wanted);
    }
}

// The user's close only hides the window; the host shows it again.
void EditForm::closeEvent(QCloseEvent *event)
{
    // The event is ignored so the form survives; WP_CLOSE with 0 tells this close apart from
    // closeFromHost's 1.
    event->ignore();
    notifier_.post(WP_CLOSE, 0);
    hide();
}

void EditForm::closeFromHost()
{
    // A failed write of the place and the line-end option is reported as WP_ERROR 1 before the
    // final WP_CLOSE.
    if (!settingsFile_.write(geometry(), phrases_->withLineEnd()))
        notifier_.post(WP_ERROR, 1);
    notifier_.post(WP_CLOSE, 1);
    notifier_.stop();
}

int32_t EditForm::focusText()
{
    // A hidden form gets no focus change, but the caret is still scrolled to and its place
    // returned.
    if (isVisible())
        richEditor_->setFocus();
    scrollToCaret();
    // The caret's line and column, packed into two halves.
    return packHalves(curLine_, curCol_);
}

// Scrolls the caret's line into view, with one line of context beyond it
// when more than two lines show (and above it, unless it is the first).
void EditForm::scrollToCaret()
{
    QScrollBar *bar = richEditor_->verticalScrollBar();
    QRect caret = richEditor_->cursorRect();
    int height = richEditor_->viewport()->height();
    // The line height is that of the text font, not of the form's font.
    int line = QFontMetrics(QFont(fontName_, fontSize_)).height();
    // Counts the lines that show, with half a line rounded up; 100 pixels at 14 per line give (100
    // + 7) / 14 = 7, so context is added.
    bool context = line > 0 && (height + line / 2) / line > 2;
    if (caret.bottom() > height)
        bar->setValue(bar->value() + caret.bottom() - height + (context ? line : 0));
    else if (caret.top() < 0)
        bar->setValue(bar->value() + caret.top() - (context && curLine_ > 0 ? line : 0));
}

int32_t EditForm::order() const
{
    // Gives -1 when hidden, 1 for a window that stays on top, and 0 otherwise.
    if (!isVisible())
        return -1;
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint) ? 1 : 0;
}

// ---- set-up ---------------------------------------------------------------

void EditForm::setLimits(int32_t leftMargin, int32_t rightMargin, int32_t lines, int32_t chars)
{
    // loading_ is set for the whole set-up, and the Hold keeps the watch from splicing the changes
    // applyParagraphFormat makes one by one.
    loading_ = true;
    changes::ChangeWatch::Hold hold(*changes_);
    // Both margins are clamped to 0 to 10000 pixels.
    marginLeft_ = std::clamp(leftMargin, 0, 10000);
    marginRight_ = std::clamp(rightMargin, 0, 10000);
    changes_->setLimits(lines, chars);
    const changes::Limits &limits = changes_->limits();
    QFontMetrics metrics(QFont(fontName_, fontSize_));
    // The widest line is |chars| + 2 widths of "x": 80 characters at 7 pixels give 574 pixels; the
    // height is lines times the line height.
    int64_t right = int64_t(metrics.horizontalAdvance(QLatin1Char('x'))) * (int64_t(limits.charsMagnitude()) + 2);
    int64_t bottom = int64_t(limits.maxLines) * metrics.height();
    // Both edges are capped at 100000, so a limit near INT32_MAX still fits the int rectangle.
    maxWidthFrame_.setCoords(marginLeft_, 0, static_cast<int>(std::min<int64_t>(right, 100000)),
                             static_cast<int>(std::min<int64_t>(bottom, 100000)));
    applyParagraphFormat();
    // The host learns the new limits packed as setEditorParam gives them.
    notifier_.post(WP_SETEDITOR, limits.setEditorParam());
    // The markers are placed after maxWidthFrame_ is set, since they read it.
    placeMarkers();
    updateCaret();
    loading_ = false;
}

void EditForm::setDimensions(int32_t minHeight, int32_t maxHeight, int32_t minWidth, int32_t maxWidth)
{
    // Each value is clamped to 0 to QWIDGETSIZE_MAX.
    auto size = [](int32_t value) { return std::clamp(value, 0, QWIDGETSIZE_MAX); };
    // The new maximum wins: a minimum above it is pulled down to it. Min 300 with max 200 ends
    // with both at 200, and a maximum of 0 means none.
    auto apply = [&](int32_t min, int32_t max, int &low, int &high) {
        low = size(min);
        if (high && low > high)
            high = low;
        high = size(max);
        if (high && high < low)
            low = high;
    };
    // An unset maximum, QWIDGETSIZE_MAX, is read as 0 so that apply treats it as none.
    int lowHeight = minimumHeight(), highHeight = maximumHeight() == QWIDGETSIZE_MAX ? 0 : maximumHeight();
    int lowWidth = minimumWidth(), highWidth = maximumWidth() == QWIDGETSIZE_MAX ? 0 : maximumWidth();
    apply(minHeight, maxHeight, lowHeight, highHeight);
    apply(minWidth, maxWidth, lowWidth, highWidth);
    setMinimumSize(lowWidth, lowHeight);
    // A maximum of 0 goes back to QWIDGETSIZE_MAX.
    setMaximumSize(highWidth ? highWidth : QWIDGETSIZE_MAX, highHeight ? highHeight : QWIDGETSIZE_MAX);
}

QWidget *EditForm::control(int index) const
{
    // The host's control numbers 1 to 11 map to the widgets; any other number gives null.
    switch (index) {
    case 1: return boldButton_;
    case 2: return italicButton_;
    case 3: return underlineButton_;
    case 4: return colorBox_;
    case 5: return sortButton_;
    case 6: return phraseComboBox_;
    case 7: return gdtButton_;
    case 8: return notepadButton_;
    case 9: return panelMargins_;
    case 10: return phraseAddButton_;
    case 11: return phraseDeleteButton_;
    default: return nullptr;
    }
}

void EditForm::setControls(int32_t layout, int32_t size, const int32_t *flags, const ScriboControlRect *rects)
{
    controlLayout_ = layout;
    controlSize_ = size;
    controlsSet_ = true;
    for (int i = 0; i < SCRIBO_CONTROLS; ++i) {
        // Without arrays the flags read as 0 and the places as -1, which keeps each place.
        controlFlags_[i] = flags ? flags[i] : 0;
        controlRects_[i] = rects ? rects[i] : ScriboControlRect{-1, -1, -1, -1};
    }
    // Layout 0 puts the tool panel left of the text, extent pixels wide. Layout 1 puts it above,
    // extent pixels high, and layout 2 hides it; any other value leaves the layout as it is.
    int32_t extent = std::clamp(size, 0, 10000);
    switch (layout) {
    case 0:
        layout_->setDirection(QBoxLayout::LeftToRight);
        toolPanel_->setMinimumSize(extent, 0);
        toolPanel_->setMaximumSize(extent, QWIDGETSIZE_MAX);
        toolPanel_->show();
        break;
    case 1:
        layout_->setDirection(QBoxLayout::TopToBottom);
        toolPanel_->setMinimumSize(0, extent);
        toolPanel_->setMaximumSize(QWIDGETSIZE_MAX, extent);
        toolPanel_->show();
        break;
    case 2: toolPanel_->hide(); break;
    default: break;
    }
    if (!flags)
        return;
    for (int index = 1; index <= SCRIBO_CONTROLS; ++index) {
        QWidget *widget = control(index);
        // The low byte of each flag shows or hides its control.
        bool shown = (flags[index - 1] & 0xFF) != 0;
        widget->setVisible(shown);
        // The margin ruler and any hidden control keep their place; without places, controls are
        // only shown or hidden.
        if (!shown || !rects || index == SCRIBO_MARGINS)
            continue;
        const ScriboControlRect &rect = rects[index - 1];
        QRect place = widget->geometry();
        if (rect.left >= 0)
            place.moveLeft(std::min(rect.left, 100000));
        if (rect.top >= 0)
            place.moveTop(std::min(rect.top, 100000));
        // Only the colour and phrase boxes take a size; the other controls are only moved, within
        // 100000 pixels.
        if (index == SCRIBO_COLOUR || index == SCRIBO_PHRASES) {
            if (rect.width >= 0)
                place.setWidth(std::min(rect.width, 10000));
            if (rect.height >= 0)
                place.setHeight(std::min(rect.height, 10000));
        }
        widget->setGeometry(place);
        if (index == SCRIBO_PHRASES)
            widget->raise();
    }
}

void EditForm::setGlyph(int32_t index, const QImage &image)
{
    // A null image leaves the glyph as it is.
    if (image.isNull())
        return;
    // Only tool buttons take a glyph; the boxes and the ruler fail the cast and are left alone.
    auto *button = qobject_cast<QToolButton *>(control(index));
    if (!button)
        return;
    button->setIcon(QIcon(QPixmap::fromImage(image)));
    // The icon shows at the image's size, capped at 256 x 256.
    button->setIconSize(image.size().boundedTo(QSize(256, 256)));
}

void EditForm::setLabel(const QString &caption, const QString &fontName, int32_t fontSize, uint32_t colour,
                        int32_t style, const QRect &place, bool visible)
{
    labelEditor_->setText(caption);
    QFont font = labelEditor_->font();
    if (!fontName.isEmpty())
        font.setFamily(fontName);
    // A size of 0 or less keeps the label's size, and sizes are capped at 1638 points.
    if (fontSize > 0)
        font.setPointSize(std::min(fontSize, 1638));
    // Style bits: 1 bold, 2 italic, 4 underline, 8 struck out.
    font.setBold(style & 1);
    font.setItalic(style & 2);
    font.setUnderline(style & 4);
    font.setStrikeOut(style & 8);
    labelEditor_->setFont(font);
    QPalette palette = labelEditor_->palette();
    // The colour holds red in its low byte, then green, then blue; 0x0000FF gives pure red.
    palette.setColor(QPalette::WindowText, QColor(colour & 0xFF, colour >> 8 & 0xFF, colour >> 16 & 0xFF));
    labelEditor_->setPalette(palette);
    QRect geometry = labelEditor_->geometry();
    // Each negative part of the place keeps the label's current value.
    if (place.left() >= 0)
        geometry.moveLeft(std::min(place.left(), 100000));
    if (place.top() >= 0)
        geometry.moveTop(std::min(place.top(), 100000));
    if (place.width() >= 0)
        geometry.setWidth(std::min(place.width(), 10000));
    if (place.height() >= 0)
        geometry.setHeight(std::min(place.height(), 10000));
    labelEditor_->setGeometry(geometry);
    labelEditor_->setVisible(visible);
}

void EditForm::setLanguageItem(int32_t item, const QString &text)
{
    // Only items 2 to 14 can be replaced; others are ignored.
    if (item < 2 || item > 14)
        return;
    language_[item] = text;
    // Item 12 is also the notepad button's tooltip.
    if (item == 12)
        notepadButton_->setToolTip(text);
    applyLanguage();
}

void EditForm::setControlFocus(int32_t which)
{
    // 1 focuses the colour box, 2 the phrase box, and 3 the text with the caret scrolled into
    // view; other values do nothing.
    switch (which) {
    case 1: colorBox_->setFocus(); break;
    case 2: phraseComboBox_->setFocus(); break;
    case 3: focusText(); break;
    default: break;
    }
}

void EditForm::setStatusBarVisible(bool visible)
{
    statusBar_->setVisible(visible);
}

void EditForm::setSortPhrases(int32_t mode)
{
    phrases_->setSorting(mode);
}

void EditForm::setTextFontName(const QString &name)
{
    // An empty name keeps the current font.
    if (name.isEmpty())
        return;
    fontName_ = name;
    applyParagraphFormat();
}

void EditForm::setTextFontSize(int32_t points)
{
    if (points <= 0)
        return;
    // Sizes of 0 or less are ignored and larger ones are capped at 1638 points.
    fontSize_ = std::min(points, 1638);
    // The modified flag is saved and restored, so a change of font size does not count as an edit
    // of the text.
    bool wasModified = richEditor_->document()->isModified();
    QTextCursor all(richEditor_->document());
    all.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setFontPointSize(fontSize_);
    // Merging sets only the size, keeping each character's other formats.
    all.mergeCharFormat(format);
    richEditor_->document()->setModified(wasModified);
    applyParagraphFormat();
}

void EditForm::setTextCharSet(int32_t charset)
{
    charSet_ = charset;
}

int EditForm::rtfCodePage() const
{
    // The charset given by setTextCharSet is mapped to a code page, together with the library's
    // code page.
    return rtf::codePageOfCharset(charSet_, libraryCodePage());
}

}  // namespace scribo
