#include "window/about.h"

#include "record/ini_file.h"

#include <QPainter>
#include <QRadialGradient>

namespace imagora {

using tavro::client::fromLibrary;
using tavro::client::toLibrary;

Release readRelease(const IniFunctions &functions, const QString &programFolder, const QString &programName,
                    const QString &version)
{
    Release release;
    release.version = version;
    IniFile file(functions, programFolder + "/" + programName + "@.ver");
    if (fromLibrary(file.readText("Info", "v").constData()) != version)
        return release;
    release.date = fromLibrary(file.readText("Info", "d", toLibrary(release.date)).constData());
    release.text = fromLibrary(file.readText("Info", "r").constData());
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
