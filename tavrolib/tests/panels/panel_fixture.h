// The test program's QApplication and a way to act on a message panel from
// inside its modal loop.
#pragma once

#include "panels/library_text.h"
#include "panels/qt_application.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace tavro::test {

// The open message panel and its controls.
struct Panel {
    QDialog *form;

    QPushButton *button(int i) const { return form->findChild<QPushButton *>(QStringLiteral("Button%1").arg(i)); }
    QLabel *text(int i) const { return form->findChild<QLabel *>(QStringLiteral("LTxt%1").arg(i)); }
    QLabel *image() const { return form->findChild<QLabel *>(QStringLiteral("ImageIco")); }
    QWidget *bevel() const { return form->findChild<QWidget *>(QStringLiteral("Bevel1")); }
};

// Runs `step` with the next panel that shows, from inside its modal loop.
// The step ends the panel, at once or by a close request; a panel that is
// still open after that fails the test and is closed, so no test waits.
inline void onPanel(std::function<void(Panel)> step)
{
    QTimer::singleShot(0, qApp, [step = std::move(step)] {
        auto *form = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!form || form->objectName() != QLatin1String("FormPanylek")) {
            ADD_FAILURE() << "no message panel is open";
            return;
        }
        step(Panel{form});
        QTimer::singleShot(0, form, [form] {
            if (form->isVisible()) {
                ADD_FAILURE() << "the step left the panel open";
                form->reject();
            }
        });
    });
}

// A text of the library's code page as the panel shows it.
inline QString shown(const char *text)
{
    return panels::fromLibrary(text);
}

}  // namespace tavro::test
