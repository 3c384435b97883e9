/*
 * Keeps four sliders (level, red, green, blue) in step with their value labels and a colour
 * swatch, and reports each user change through changed. setFoil loads values with signals blocked,
 * so loading reports nothing. The lock ties the three colour sliders together, and moving_ keeps
 * the echoes of that coupling from reporting changes of their own.
 */
#include "window/foil_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

namespace imagora {

namespace {

// The level (0..255) as the share of the picture the foil covers.
QString percent(int level) { return QString::number((level * 100 + 127) / 255) + " %"; }

}  // namespace

FoilDialog::FoilDialog(QWidget *parent, const QString &caption, const QString &levelText)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName("AlphaForm");
    setWindowTitle(caption);
    auto *grid = new QGridLayout(this);
    const QString names[4] = {levelText, "R", "G", "B"};
    for (int i = 0; i < 4; ++i) {
        sliders_[i] = new QSlider(Qt::Horizontal, this);
        sliders_[i]->setRange(0, 255);
        sliders_[i]->setMinimumWidth(200);
        values_[i] = new QLabel(this);
        values_[i]->setMinimumWidth(40);
        grid->addWidget(new QLabel(names[i], this), i, 0);
        grid->addWidget(sliders_[i], i, 1);
        grid->addWidget(values_[i], i, 2);
        // The slider's index travels with its signal, so onSlider knows which one moved.
        connect(sliders_[i], &QSlider::valueChanged, this, [this, i](int v) { onSlider(i, v); });
    }
    lock_ = new QCheckBox("R+G+B", this);
    colour_ = new QLabel(this);
    colour_->setObjectName("LabelColor");
    colour_->setFixedSize(40, 20);
    colour_->setFrameShape(QFrame::Box);
    grid->addWidget(lock_, 4, 1);
    grid->addWidget(colour_, 4, 2);
    connect(lock_, &QCheckBox::toggled, this, &FoilDialog::onLock);
    refresh();
}

void FoilDialog::setFoil(const Foil &foil, bool lock)
{
    // on_ has no control in the dialog; it is kept only so that foil() hands it back unchanged.
    on_ = foil.on;
    // The blockers keep the loaded values from reaching onLock and onSlider, so changed is not
    // called for them.
    const QSignalBlocker quiet(lock_);
    lock_->setChecked(lock);
    const int values[4] = {foil.level, foil.colour.red(), foil.colour.green(), foil.colour.blue()};
    for (int i = 0; i < 4; ++i) {
        const QSignalBlocker still(sliders_[i]);
        sliders_[i]->setValue(values[i]);
    }
    refresh();
}

Foil FoilDialog::foil() const
{
    Foil f;
    f.on = on_;
    f.level = sliders_[0]->value();
    f.colour = QColor(sliders_[1]->value(), sliders_[2]->value(), sliders_[3]->value());
    return f;
}

bool FoilDialog::locked() const { return lock_->isChecked(); }

QString FoilDialog::colourText() const
{
    return foil().colour.name().toUpper();
}

QString FoilDialog::valueText(int index) const
{
    return values_[index]->text();
}

void FoilDialog::onSlider(int index, int value)
{
    // When a colour slider moves under the lock, the other two follow. Meanwhile moving_ makes
    // their own valueChanged calls return early, so the outer call refreshes and reports exactly
    // once. The level slider (index 0) never drags the others.
    if (index > 0 && lock_->isChecked() && !moving_) {
        moving_ = true;
        for (int i = 1; i < 4; ++i)
            sliders_[i]->setValue(value);
        moving_ = false;
    }
    if (moving_)
        return;
    refresh();
    if (changed)
        changed(foil());
}

void FoilDialog::onLock(bool on)
{
    if (on) {
        // The average is integer: 10, 20 and 31 give 61 / 3 = 20 for all three.
        const int average = (sliders_[1]->value() + sliders_[2]->value() + sliders_[3]->value()) / 3;
        // moving_ silences the three slider signals, so this change is reported once, below.
        moving_ = true;
        for (int i = 1; i < 4; ++i)
            sliders_[i]->setValue(average);
        moving_ = false;
    }
    refresh();
    if (changed)
        changed(foil());
}

void FoilDialog::refresh()
{
    // percent rounds to the nearest: level 64 gives (6400 + 127) / 255 = 25, shown as "25 %"; 255
    // gives "100 %".
    values_[0]->setText(percent(sliders_[0]->value()));
    for (int i = 1; i < 4; ++i)
        values_[i]->setText(QString::number(sliders_[i]->value()));
    // The colour as a swatch; its name in the tool tip.
    colour_->setStyleSheet("background-color: " + foil().colour.name() + ";");
    colour_->setToolTip(colourText());
}

void FoilDialog::closeEvent(QCloseEvent *event)
{
    // closed runs before the widget's own close handling.
    if (closed)
        closed();
    QWidget::closeEvent(event);
}

}  // namespace imagora
