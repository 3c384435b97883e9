#include "window/about.h"

#include <QPainter>
#include <QRadialGradient>
#include <QSettings>

namespace imagora {

Release readRelease(const QString &programFolder, const QString &programName, const QString &version)
{
    Release release;
    release.version = version;
    QSettings file(programFolder + "/" + programName + "@.ver", QSettings::IniFormat);
    if (file.value("Info/v").toString() != version)
        return release;
    release.date = file.value("Info/d", release.date).toString();
    release.text = file.value("Info/r").toString();
    return release;
}

AboutWindow::AboutWindow(const Release &release, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint), release_(release)
{
    setObjectName("AboutWindow");
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(300, 200);
    setMask(QRegion(rect(), QRegion::Ellipse));
}

void AboutWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient shade(rect().center(), width() / 1.6);
    shade.setColorAt(0, QColor(0, 128, 128));
    shade.setColorAt(1, QColor(0, 40, 60));
    painter.fillRect(rect(), shade);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(28);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 30, width(), 40), Qt::AlignCenter, "Imagora");
    font.setPixelSize(14);
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(QRect(0, 80, width(), 80), Qt::AlignHCenter | Qt::AlignTop,
                     "V " + release_.version + "\n" + release_.date + "\n" + release_.text);
}

void AboutWindow::mousePressEvent(QMouseEvent *)
{
    close();
}

void AboutWindow::keyPressEvent(QKeyEvent *)
{
    close();
}

}  // namespace imagora
