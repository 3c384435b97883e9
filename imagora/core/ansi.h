// Texts between the viewer (Qt strings) and the common library (8-bit text
// in the library's code page, Windows-1250 for this suite).
#pragma once

#include <QByteArray>
#include <QString>

namespace imagora {

QString fromAnsi(const char *text);
QByteArray toAnsi(const QString &text);

}  // namespace imagora
