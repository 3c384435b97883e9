/*
 * Supplies the panel background from the application palette's active button colour.
 */
#include "panels/panel_colour.h"

#include <QGuiApplication>
#include <QPalette>

namespace tavro::panels {

QColor panelColour()
{
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Button);
}

}  // namespace tavro::panels
