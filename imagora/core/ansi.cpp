#include "ansi.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace imagora {

namespace {
constexpr const char *kCodePage = "windows-1250";
}

QString fromAnsi(const char *text)
{
    if (!text)
        return {};
    QStringDecoder decoder(kCodePage);
    if (!decoder.isValid())
        return QString::fromLatin1(text);
    return decoder.decode(QByteArrayView(text));
}

QByteArray toAnsi(const QString &text)
{
    QStringEncoder encoder(kCodePage);
    if (!encoder.isValid())
        return text.toLatin1();
    return encoder.encode(text);
}

}  // namespace imagora
