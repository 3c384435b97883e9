#include "picture/patient_band.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace imagora {

namespace {

constexpr int kMinHeight = 18;
const QColor kBandRed(204, 0, 0);

}  // namespace

QRect patientBandRect(const QRect &area)
{
    const int height = std::min(area.height(), std::max(kMinHeight, area.height() / 14));
    return QRect(area.left(), area.top(), area.width(), height);
}

void paintPatientBand(QPainter &painter, const QRect &area, const QString &text)
{
    if (text.isEmpty() || area.isEmpty())
        return;
    const QRect band = patientBandRect(area);
    painter.save();
    painter.setClipRect(band);
    painter.fillRect(band, kBandRed);
    QFont font = painter.font();
    font.setBold(true);
    // Pixels of the device the painter draws on: a printer's pixels are
    // small, so the size follows the band and not the font's point size.
    const int margin = band.height() / 3;
    const QRect line = band.adjusted(margin, 0, -margin, 0);
    // A smaller letter before a shortened text: the ID at the end must stay.
    const int largest = std::max(8, band.height() * 3 / 5), smallest = std::max(8, band.height() * 2 / 5);
    font.setPixelSize(largest);
    const int width = QFontMetrics(font, painter.device()).horizontalAdvance(text);
    if (width > line.width())
        font.setPixelSize(std::max(smallest, int(largest * double(line.width()) / width)));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(line, Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetrics(font, painter.device()).elidedText(text, Qt::ElideRight, line.width()));
    painter.restore();
}

QImage withPatientBand(const QImage &picture, const QString &text)
{
    if (text.isEmpty() || picture.isNull())
        return picture;
    QImage banded = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QPainter painter(&banded);
    paintPatientBand(painter, banded.rect(), text);
    return banded;
}

}  // namespace imagora
