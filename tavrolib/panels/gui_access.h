// Access of the library's exported functions to Qt: the application object,
// the primary screen and the painters that callers hand over as
// pointer-sized device contexts.
#pragma once

#include <cstdint>

class QGuiApplication;
class QPainter;
class QScreen;

namespace tavro::panels {

// The application object when it is a GUI application living on the calling
// thread; null otherwise. Clipboard, screens and widgets are used only then.
QGuiApplication *guiApplication();

// The primary screen of guiApplication(); null without one.
QScreen *primaryScreen();

// A device context or canvas argument: a QPainter * carried pointer-sized.
// Null unless the painter is active, so that nothing draws on a painter
// that has no device.
QPainter *activePainter(uintptr_t dc);

}  // namespace tavro::panels
