// Screenshots the viewer's tests leave for a person to look at, in the test
// build's screenshot folder (IMAGORA_SCREENSHOTS, made on first use).
#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

namespace imagora::test {

// The widget as it is drawn now, saved as `name` (a PNG file name).
inline void shoot(QWidget &widget, const QString &name)
{
    QDir().mkpath(IMAGORA_SCREENSHOTS);
    widget.grab().save(QString(IMAGORA_SCREENSHOTS "/") + name);
}

}  // namespace imagora::test
