// The tools of the picture area: the tool bar buttons for true size, invert
// (F7) and the foil window (F8), and the picture's context menu with the
// shapes, the nine mark colours with their icons, clearing the marks and
// copying the shown picture (with its marks and measurements while they
// show). The measuring tools (distance, angle, ellipse and rectangle
// region) sit beside the shapes; M steps from the marks through them and
// back. They read and store the picture, mark and foil
// settings.
#pragma once

#include "picture/view.h"
#include "record/settings.h"
#include "window/foil_dialog.h"

#include <QObject>

#include <array>
#include <functional>
#include <optional>

class QAction;
class QMenu;
class QToolButton;

namespace imagora {

struct MarkColourEntry {
    const char *name;
    uint32_t value;
};
// "Red" .. "Black" and "User" (whose value is the user colour).
const std::array<MarkColourEntry, 9> &markColourTable();
// A 16 x 16 icon of a colour value.
QIcon colourIcon(uint32_t value);

class PictureTools : public QObject {
    Q_OBJECT
public:
    using Text = std::function<QString(int, const char *)>;
    PictureTools(PictureView *view, Settings &settings, QWidget *bar, const Text &tx);

    QToolButton *trueSizeButton() const { return trueSize_; }
    QToolButton *invertButton() const { return invert_; }
    QToolButton *alphaButton() const { return alpha_; }
    QMenu *menu() const { return menu_; }
    QAction *copyAction() const { return copy_; }
    FoilDialog *foilDialog() const { return foil_; }

    void setShape(MarkShape shape);
    // A measuring tool for the left button; nothing: back to the marks.
    void setMeasureTool(std::optional<MeasureKind> kind);
    // The next tool after the present one: marks, distance, angle, ellipse,
    // rectangle, marks again.
    void nextTool();
    // Entry 0..8 of the colour table; 8 takes the user colour.
    void chooseColour(int entry);
    void setUserColour(uint32_t value);
    void copyToClipboard();
    // Shift+F8: lays the foil over the picture and takes it off again.
    void toggleFoil();
    // The view's state into the settings, for writing at close.
    void store();
    // The mark settings (shape, width, colour, user colour) onto the view
    // and the menu.
    void applySettings();

    // Called when the shape changes from the menu.
    std::function<void(MarkShape)> shapeChosen;
    // Called before the picture is copied, to make it final.
    std::function<void()> beforeCopy;

private:
    void showFoil();

    PictureView *view_;
    Settings &settings_;
    QToolButton *trueSize_ = nullptr;
    QToolButton *invert_ = nullptr;
    QToolButton *alpha_ = nullptr;
    QToolButton *mask_ = nullptr;
    QAction *marksShown_ = nullptr;
    QMenu *menu_ = nullptr;
    QMenu *colours_ = nullptr;
    std::array<QAction *, 3> shapes_{};
    std::array<QAction *, 4> measures_{};
    QAction *user_ = nullptr;
    QAction *copy_ = nullptr;
    QAction *deleteOne_ = nullptr;
    QPoint menuAt_;             // where the context menu was asked for
    FoilDialog *foil_ = nullptr;
};

}  // namespace imagora
