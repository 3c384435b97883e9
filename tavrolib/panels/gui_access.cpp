/*
 * Gives the library's exported functions guarded access to Qt. The application object is returned
 * only when it is a GUI application on the calling thread, the primary screen goes through that
 * same check, and only active painters are returned.
 */
#include "panels/gui_access.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QThread>

namespace tavro::panels {

QGuiApplication *guiApplication()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app || app->thread() != QThread::currentThread())
        return nullptr;
    return app;
}

QScreen *primaryScreen()
{
    return guiApplication() ? QGuiApplication::primaryScreen() : nullptr;
}

QPainter *activePainter(uintptr_t dc)
{
    auto *painter = reinterpret_cast<QPainter *>(dc);
    return painter && painter->isActive() ? painter : nullptr;
}

}  // namespace tavro::panels
