// Texts between the viewer (Qt strings) and the common library (8-bit text
// in the library's code page). Once the library is bound, the conversions
// are the library's own, so they follow its code page; before that (tools,
// tests of single parts) they read Windows-1250, the library's default.
#pragma once

#include <QByteArray>
#include <QString>

namespace imagora {

struct Api;

// Converts through `api` from now on.
void useLibraryText(const Api &api);

QString fromAnsi(const char *text);
QByteArray toAnsi(const QString &text);

// A name (a path, a file or user name) between the library and Qt, by the
// library's rule for names it hands to the system (tavro_text.h), so a path
// from the library reaches the same file through Qt.
QString fromAnsiName(const char *name);
QByteArray toAnsiName(const QString &name);

}  // namespace imagora
