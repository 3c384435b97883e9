// The suite's panel colour: the background of the message panel and of the
// icons drawn on it.
#pragma once

#include <QColor>

namespace tavro::panels {

// The system's button-face colour (the application palette's button colour).
// Needs a QGuiApplication.
QColor panelColour();

}  // namespace tavro::panels
