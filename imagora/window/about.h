// The program's version, its release file and the about window.
//
// The release file lies in the program folder, named after the program
// with "@.ver": section "Info", "v" the version, "d" the date and "r" the
// release text; date and release are used only when "v" is the program's
// own version (major and minor number).
#pragma once

#include "libraries.h"

#include <QString>
#include <QWidget>

namespace imagora {

struct Release {
    QString version;            // "1.0"
    QString date = "2010/10/18";
    QString text;
};

// The program's version `version` with what the release file adds.
Release readRelease(const IniFunctions &functions, const QString &programFolder, const QString &programName,
                    const QString &version);

// A round window with the version, date and release text; any click or key
// closes it.
class AboutWindow : public QWidget {
public:
    AboutWindow(const Release &release, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Release release_;
};

}  // namespace imagora
