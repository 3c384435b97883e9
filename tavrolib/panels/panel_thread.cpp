/*
 * Tells callers whether the current thread may build Qt widgets, or returns the reason it cannot.
 */
#include "panels/panel_thread.h"

#include <QApplication>
#include <QThread>

namespace tavro::panels {

const char *whyNoPanelHere()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return "no Qt application runs";
    // A plain QCoreApplication or QGuiApplication fails this cast.
    if (!qobject_cast<QApplication *>(app))
        return "the Qt application has no widgets";
    if (app->thread() != QThread::currentThread())
        return "called outside the Qt application's thread";
    return nullptr;
}

}  // namespace tavro::panels
