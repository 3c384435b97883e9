/*
 * Reads the release details and draws the about window: a frameless elliptical dialog with the
 * program name, version, date and release text over a radial gradient. Any click or key closes it.
 */
#include "window/about.h"

#include "tavrolib/client_ini.hpp"

#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QRadialGradient>

namespace imagora {

using tavro::client::fromLibrary;
using tavro::client::toLibrary;
using tavro::client::toLibraryName;

Release readRelease(const IniFunctions &functions, const QString &programFolder, const QString &programName,
                    const QString &version)
{
    Release release;
    release.version = version;
    tavro::client::IniFile file(&functions, toLibraryName(programFolder + "/" + programName + "@.ver"));
    // When the release file's v entry differs from version, the result carries only the version,
    // and date and text keep the values of a default Release.
    if (fromLibrary(file.readText("Info", "v").constData()) != version)
        return release;
    // If the file has no d entry, the date falls back to the value already in release.
    release.date = fromLibrary(file.readText("Info", "d", toLibrary(release.date)).constData());
    release.text = fromLibrary(file.readText("Info", "r").constData());
    return release;
}

namespace {

// The release date in the window's language when it is a date the release
// file writes ("2010/10/18"); any other text as it stands.
QString shownDate(const QString &text)
{
    // The formats are tried in this order, and the first valid parse is shown in the short locale
    // form; single-digit months and days also parse.
    for (const char *format : {"yyyy/M/d", "yyyy-M-d", "d.M.yyyy"})
        if (const QDate date = QDate::fromString(text, QString::fromLatin1(format)); date.isValid())
            return QLocale().toString(date, QLocale::ShortFormat);
    return text;
}

}  // namespace

AboutWindow::AboutWindow(const Release &release, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint), release_(release)
{
    setObjectName("AboutWindow");
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(300, 200);
    // The mask is taken from rect() after the fixed size is set, clipping the window to the
    // ellipse inside 300 x 200.
    setMask(QRegion(rect(), QRegion::Ellipse));
    // Labels rather than painted text, so the window is read like the others.
    auto *name = new QLabel("Imagora", this);
    name->setObjectName("LabelName");
    name->setGeometry(0, 30, width(), 40);
    QFont font = name->font();
    font.setPixelSize(28);
    font.setBold(true);
    name->setFont(font);
    auto *lines = new QLabel("V " + release_.version + "\n" + shownDate(release_.date) + "\n" + release_.text, this);
    lines->setObjectName("LabelRelease");
    lines->setGeometry(0, 80, width(), 80);
    font.setPixelSize(14);
    font.setBold(false);
    lines->setFont(font);
    for (QLabel *label : {name, lines}) {
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setStyleSheet("color: white; background: transparent;");
        // Labels pass mouse events through, so clicks on them reach mousePressEvent and close the
        // window.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Overrides the loop's top alignment for the name, centring it vertically in its 40-pixel
    // band.
    name->setAlignment(Qt::AlignCenter);
}

void AboutWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The radius, width / 1.6, is 187.5 pixels, so even the corners, 180 pixels from the centre,
    // fall short of the dark end colour.
    QRadialGradient shade(rect().center(), width() / 1.6);
    shade.setColorAt(0, QColor(0, 128, 128));
    shade.setColorAt(1, QColor(0, 40, 60));
    painter.fillRect(rect(), shade);
}

void AboutWindow::mousePressEvent(QMouseEvent *)
{
    // Because of WA_DeleteOnClose, closing also deletes the window.
    close();
}

void AboutWindow::keyPressEvent(QKeyEvent *)
{
    close();
}

}  // namespace imagora
