// Opening an editor window, as OpenEditor does: for the host and for the
// phrase editor that a window opens for itself.
#pragma once

#include <QString>

#include <cstdint>

class QObject;
class QWidget;

namespace scribo {

class EditForm;

// A hidden editor window, floating when `parent` is null; null when the
// functions of lib_tavrolib.so are missing.
EditForm *openEditor(QWidget *parent, QObject *notify, uint32_t message, const QString &caption);

}  // namespace scribo
