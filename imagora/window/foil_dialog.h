// The foil window: a small tool window with the foil's level (opacity, shown
// as a percentage) and its red, green and blue sliders (0..255), with the
// whole colour as a swatch. With the lock on the three colour sliders move
// together; switching it on sets them to their average.
#pragma once

#include "picture/view.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QSlider;

namespace imagora {

class FoilDialog : public QWidget {
    Q_OBJECT
public:
    FoilDialog(QWidget *parent, const QString &caption, const QString &levelText);

    void setFoil(const Foil &foil, bool lock);
    Foil foil() const;
    bool locked() const;
    QSlider *slider(int index) const { return sliders_[index]; }  // level, red, green, blue
    QCheckBox *lock() const { return lock_; }
    // The colour as "#RRGGBB", the tool tip of the swatch.
    QString colourText() const;
    // The text beside slider `index`: the level as "25 %", a colour as 0..255.
    QString valueText(int index) const;

    // Called on every change of a slider or the lock.
    std::function<void(const Foil &)> changed;
    // Called when the window closes, to store its place and values.
    std::function<void()> closed;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void onSlider(int index, int value);
    void onLock(bool on);
    void refresh();

    QSlider *sliders_[4] = {};
    QLabel *values_[4] = {};
    QLabel *colour_ = nullptr;
    QCheckBox *lock_ = nullptr;
    bool on_ = true;
    bool moving_ = false;
};

}  // namespace imagora
