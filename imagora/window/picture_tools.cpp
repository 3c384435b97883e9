/*
 * Builds the picture's tool buttons, its keys and its right-click menu (mark shapes, measuring
 * tools, colours, delete, clear and copy), plus a foil dialog, and connects them to the
 * PictureView. The constructor loads Settings into the buttons, the view and the foil, and
 * applySettings sets pen width, colour and shape again. store() writes the view's and the foil's
 * state back into Settings. The shape and measure actions share one exclusive group, and
 * setShape/setMeasureTool keep their ticks matching the view, so a measuring tool, when set, is
 * ticked instead of a shape.
 */
#include "window/picture_tools.h"

#include "picture/orientation.h"
#include "picture/overlay.h"
#include "picture/patient_band.h"
#include "window/button_pictures.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPainter>
#include <QShortcut>
#include <QToolButton>

namespace imagora {

// Nine entries in menu order. For the last entry this file reads only its name; its colour is
// always taken from settings.userColour.
const std::array<MarkColourEntry, 9> &markColourTable()
{
    static const std::array<MarkColourEntry, 9> table = {{{"Red", 0x0000FF},
                                                          {"Lime", 0x00FF00},
                                                          {"Yellow", 0x00FFFF},
                                                          {"Blue", 0xFF0000},
                                                          {"Fuchsia", 0xFF00FF},
                                                          {"Aqua", 0xFFFF00},
                                                          {"White", 0xFFFFFF},
                                                          {"Black", 0x000001},
                                                          {"User", 33023}}};
    return table;
}

// A 16×16 square in the given colour with a gray outline; drawRect(0,0,15,15) puts the one-pixel
// outline on the edge pixels of the square.
QIcon colourIcon(uint32_t value)
{
    QPixmap square(16, 16);
    square.fill(markColour(value));
    QPainter p(&square);
    p.setPen(Qt::gray);
    p.drawRect(0, 0, 15, 15);
    return QIcon(square);
}

namespace {

QToolButton *pictureButton(QWidget *bar, const char *name, const QString &text, const QString &tip)
{
    // Every picture button gets the same 56×44 size.
    return toolButton(bar, name, text, tip, {56, 44});
}

// The index into kShapes matches the shape menu entries. kMeasures gives the order in which M
// steps through the measuring tools.
constexpr MarkShape kShapes[3] = {MarkShape::Ellipse, MarkShape::Rectangle, MarkShape::Curve};
constexpr MeasureKind kMeasures[4] = {MeasureKind::Distance, MeasureKind::Angle, MeasureKind::EllipseRegion,
                                      MeasureKind::RectangleRegion};

}  // namespace

// Parented to the view, so the tools are destroyed with it; settings_ is a reference and must
// outlive them.
PictureTools::PictureTools(PictureView *view, Settings &settings, QWidget *bar, const Text &tx)
    : QObject(view), view_(view), settings_(settings)
{
    trueSize_ = pictureButton(bar, "SpeedButtonTrueSize", "1:1", tx(114, "True size"));
    trueSize_->setCheckable(true);
    trueSize_->setChecked(settings.trueSize);
    const QString invert = tx(8, "Invert");
    const QString foil = tx(38, "Foil");
    invert_ = pictureButton(bar, "SpeedButtonInvert", "F7\n" + invert, invert + " (F7)");
    alpha_ = pictureButton(bar, "SpeedButtonAlpha", "F8\n" + foil, foil + " (F8)");
    // The mark mode and the marks' visibility have no visible controls; the
    // hidden button and menu item keep their states for the settings.
    const QString marks = tx(29, "Marks").trimmed();
    // Created and connected like the other buttons, then hidden, so its checked state still drives
    // setMarksOn.
    mask_ = pictureButton(bar, "SpeedButtonMask", marks, marks);
    mask_->setCheckable(true);
    mask_->setChecked(settings.maskOn);
    mask_->hide();
    connect(trueSize_, &QToolButton::toggled, view, &PictureView::setTrueSize);
    connect(mask_, &QToolButton::toggled, view, &PictureView::setMarksOn);
    connect(invert_, &QToolButton::clicked, view, &PictureView::invert);
    connect(alpha_, &QToolButton::clicked, this, &PictureTools::showFoil);
    QWidget *window = bar->window();
    // These shortcuts belong to the whole window, so F7 and F8 work wherever the focus is inside
    // it, by clicking the buttons.
    connect(new QShortcut(Qt::Key_F7, window), &QShortcut::activated, invert_, &QToolButton::click);
    connect(new QShortcut(Qt::Key_F8, window), &QShortcut::activated, alpha_, &QToolButton::click);
    connect(new QShortcut(Qt::SHIFT | Qt::Key_F8, window), &QShortcut::activated, this, &PictureTools::toggleFoil);
    // M only while the picture has the keyboard: never a letter typed into
    // the document editor.
    auto *measureKey = new QShortcut(Qt::Key_M, view);
    measureKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(measureKey, &QShortcut::activated, this, &PictureTools::nextTool);
    // F10 toggles the overlay the view reads; it has no button.
    connect(new QShortcut(Qt::Key_F10, window), &QShortcut::activated, this,
            [this] { view_->setOverlayShown(!view_->overlayShown()); });

    menu_ = new QMenu(view);
    menu_->setObjectName("PopupMenuMask");
    const char *shapeNames[3] = {"Elipsy", "Obdelniky", "Krivky"};
    const int shapeTexts[3] = {32, 33, 37};
    const char *shapeFallbacks[3] = {"Ellipse", "Rectangle", "Curves"};
    // The group is exclusive (the QActionGroup default), so at most one of the three shapes and
    // four measuring tools is ticked.
    auto *group = new QActionGroup(this);
    for (int i = 0; i < 3; ++i) {
        // Choosing a shape first turns off any measuring tool, so setShape sees no tool and ticks
        // the shape.
        shapes_[i] = menu_->addAction(tx(shapeTexts[i], shapeFallbacks[i]), this, [this, i] {
            setMeasureTool(std::nullopt);
            setShape(kShapes[i]);
        });
        shapes_[i]->setObjectName(shapeNames[i]);
        shapes_[i]->setCheckable(true);
        group->addAction(shapes_[i]);
    }
    menu_->addSeparator();
    const char *measureNames[4] = {"MeasureDistance", "MeasureAngle", "MeasureEllipse", "MeasureRectangle"};
    const char *measureFallbacks[4] = {"Measure distance", "Measure angle", "Measure region (ellipse)",
                                       "Measure region (rectangle)"};
    for (int i = 0; i < 4; ++i) {
        // Text numbers 730–733 follow kMeasures order: i = 2 asks for 732, "Measure region
        // (ellipse)".
        measures_[i] = menu_->addAction(tx(730 + i, measureFallbacks[i]), this,
                                        [this, i] { setMeasureTool(kMeasures[i]); });
        measures_[i]->setObjectName(measureNames[i]);
        measures_[i]->setCheckable(true);
        group->addAction(measures_[i]);
    }
    colours_ = menu_->addMenu(tx(34, "Colour"));
    colours_->menuAction()->setObjectName("Barva1");
    // Texts 131–139 name the nine colours. Entry 8 shows the user's colour, and user_ is kept so
    // that applySettings and setUserColour can renew its icon.
    for (int i = 0; i < 9; ++i) {
        QAction *a = colours_->addAction(colourIcon(i == 8 ? settings.userColour : markColourTable()[i].value),
                                         tx(131 + i, markColourTable()[i].name), this, [this, i] { chooseColour(i); });
        if (i == 8)
            user_ = a;
    }
    menu_->addSeparator();
    // menuAt_ is the point where the menu was opened, recorded by the handler below.
    deleteOne_ = menu_->addAction(tx(718, "Delete this mark"), this, [this] { view_->deleteMarkAt(menuAt_); });
    deleteOne_->setObjectName("SmazatZnacku");
    menu_->addAction(tx(31, "Clear marks"), view, &PictureView::clearMarks)->setObjectName("SmazatZnacky1");
    copy_ = menu_->addAction(tx(80, "Copy to clipboard"), this, &PictureTools::copyToClipboard);
    copy_->setObjectName("CopytoClipboard1");
    // Hidden like the mask button; its checked state still drives setMarksShown.
    marksShown_ = menu_->addAction(tx(130, "Marks visible"));
    marksShown_->setObjectName("ZnackyVis");
    marksShown_->setCheckable(true);
    marksShown_->setChecked(settings.maskVisible);
    marksShown_->setVisible(false);
    connect(marksShown_, &QAction::toggled, view, &PictureView::setMarksShown);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) {
                // Delete this mark: offered where a mark's line lies under the pointer.
                menuAt_ = at;
                deleteOne_->setVisible(view_->markNearAt(at));
                menu_->popup(view_->mapToGlobal(at));
            });

    // The dialog starts from the saved level, colour, on state and lock.
    foil_ = new FoilDialog(window, tx(38, "Foil"), tx(39, "Level"));
    foil_->setFoil({settings.foilOn, settings.foilLevel, QColor(settings.foilRed, settings.foilGreen, settings.foilBlue)},
                   settings.foilLock);
    // Foil changes reach the view at once; settings are written only when the dialog closes.
    foil_->changed = [this](const Foil &f) { view_->setFoil(f); };
    foil_->closed = [this] { store(); };
    // The view takes the dialog's foil, so both start from the same values.
    view->setFoil(foil_->foil());
    view->setTrueSize(settings.trueSize);
    view->setMarksOn(settings.maskOn);
    view->setMarksShown(settings.maskVisible);
    MeasureWords words;
    words.noSpacing = tx(734, "no pixel spacing");
    words.detector = tx(735, "at the detector");
    words.mean = tx(736, "mean");
    words.sd = tx(737, "SD");
    words.min = tx(738, "min");
    words.max = tx(739, "max");
    words.area = tx(740, "area");
    view->setMeasureWords(words);
    // Runs last because it needs user_, colours_ and the shape actions, all created above.
    applySettings();
}

// A saved shape that matches none of the three leaves the shape as it is. The colour menu's icon
// is cleared and set again only when the pen colour equals one of the nine entries, so a colour
// outside the table leaves it without an icon.
void PictureTools::applySettings()
{
    view_->setPenWidth(settings_.markWidth);
    view_->setPenColour(settings_.markColour);
    user_->setIcon(colourIcon(settings_.userColour));
    for (int i = 0; i < 3; ++i)
        if (int(kShapes[i]) == settings_.markShape)
            setShape(kShapes[i]);
    colours_->menuAction()->setIcon(QIcon());
    for (int i = 0; i < 9; ++i)
        if ((i == 8 ? settings_.userColour : markColourTable()[size_t(i)].value) == settings_.markColour)
            colours_->menuAction()->setIcon(colourIcon(settings_.markColour));
}

// A shape is ticked only while no measuring tool is active; otherwise the tool keeps the tick.
// shapeChosen is told either way.
void PictureTools::setShape(MarkShape shape)
{
    view_->setShape(shape);
    for (int i = 0; i < 3; ++i)
        shapes_[i]->setChecked(!view_->measureTool() && kShapes[i] == shape);
    if (shapeChosen)
        shapeChosen(shape);
}

// nullopt unticks every tool and ticks the view's current shape again.
void PictureTools::setMeasureTool(std::optional<MeasureKind> kind)
{
    view_->setMeasureTool(kind);
    for (int i = 0; i < 4; ++i)
        measures_[i]->setChecked(kind == kMeasures[i]);
    for (int i = 0; i < 3; ++i)
        shapes_[i]->setChecked(!kind && kShapes[i] == view_->shape());
}

// M steps from none to Distance, Angle, EllipseRegion, RectangleRegion and back to none. The loop
// stops at i = 2 because RectangleRegion has no next tool: with it active nothing matches, and the
// tool is turned off.
void PictureTools::nextTool()
{
    const std::optional<MeasureKind> now = view_->measureTool();
    if (!now)
        return setMeasureTool(kMeasures[0]);
    for (int i = 0; i < 3; ++i)
        if (kMeasures[i] == *now)
            return setMeasureTool(kMeasures[i + 1]);
    setMeasureTool(std::nullopt);
}

// Changes the pen and the menu icon only; settings_.markColour follows on the next store().
void PictureTools::chooseColour(int entry)
{
    const uint32_t value = entry == 8 ? settings_.userColour : markColourTable()[size_t(entry)].value;
    view_->setPenColour(value);
    colours_->menuAction()->setIcon(colourIcon(value));
}

// Sets the user's colour and its icon but not the pen; the pen changes only when that entry is
// chosen.
void PictureTools::setUserColour(uint32_t value)
{
    settings_.userColour = value;
    user_->setIcon(colourIcon(value));
}

namespace {

// The picture with the overlay and the band the view shows over it, drawn
// into its pixels as the printed page has them.
QImage shownWithTexts(const PictureView &view)
{
    const QString band = view.patientBand();
    const Overlay overlay = view.overlay();
    // Marks are drawn only when they are on, visible, and both tables exist.
    const bool marks = view.marksOn() && view.marksShown() && view.markTable() && view.curveBlock();
    // With no overlay and no marks, the picture only gets the band.
    if (overlay.empty() && !marks)
        return withPatientBand(view.picture(), band);
    // Converted to RGB32 because QPainter cannot paint on some formats, such as indexed images.
    QImage copy = view.picture().convertToFormat(QImage::Format_RGB32);
    {
        QPainter p(&copy);
        if (marks) {
            // The picture is turned as shown; its marks turn with it.
            const QSize source = viewedSize(copy.size(), view.itemView());
            MarkTable table = *view.markTable();
            CurveBlock curves = *view.curveBlock();
            viewMarks(table, curves, source, view.itemView());
            // Identity mappings, because marks and measurements are painted in image pixels, not
            // widget coordinates.
            paintMarks(p, table, curves, view.penWidth(), [](QPoint at) { return at; });
            paintMeasurements(p, viewedMeasures(view.shownMeasures(), source, view.itemView()),
                              [](QPointF at) { return at; }, QRectF(copy.rect()));
        }
        // The band's height is passed to paintOverlay, or 0 when there is no band.
        paintOverlay(p, copy.rect(), overlay, band.isEmpty() ? 0 : patientBandRect(copy.rect()).height());
    }
    return withPatientBand(copy, band);
}

}  // namespace

void PictureTools::copyToClipboard()
{
    // Callers other than the menu (such as a key) do nothing while the copy action is disabled.
    if (!copy_->isEnabled())
        return;
    // beforeCopy runs before the picture is read.
    if (beforeCopy)
        beforeCopy();
    if (!view_->picture().isNull())
        QApplication::clipboard()->setImage(shownWithTexts(*view_));
}

// F8 shows the foil window, and hides it again when shown.
void PictureTools::showFoil()
{
    if (foil_->isVisible()) {
        foil_->close();
        return;
    }
    // (-1,-1) means no place was saved, so the dialog opens where Qt puts it.
    if (settings_.alphaPlace != QPoint(-1, -1))
        foil_->move(settings_.alphaPlace);
    foil_->show();
    foil_->raise();
}

void PictureTools::toggleFoil()
{
    // Shift+F8 flips the foil on or off; the lock stays as the dialog has it, and settings_.foilOn
    // is written at once.
    Foil f = view_->foil();
    f.on = !f.on;
    foil_->setFoil(f, foil_->locked());
    view_->setFoil(f);
    settings_.foilOn = f.on;
}

void PictureTools::store()
{
    const Foil f = foil_->foil();
    settings_.foilLevel = f.level;
    settings_.foilRed = f.colour.red();
    settings_.foilGreen = f.colour.green();
    settings_.foilBlue = f.colour.blue();
    settings_.foilLock = foil_->locked();
    settings_.foilOn = f.on;
    // The foil's position is saved only while it is visible; otherwise the last saved place stays.
    if (foil_->isVisible())
        settings_.alphaPlace = foil_->pos();
    settings_.trueSize = view_->trueSize();
    settings_.maskOn = view_->marksOn();
    settings_.maskVisible = view_->marksShown();
    settings_.markWidth = view_->penWidth();
    settings_.markColour = view_->penColour();
    // The shape is saved as its int value, the form applySettings compares with.
    settings_.markShape = int(view_->shape());
}

}  // namespace imagora
