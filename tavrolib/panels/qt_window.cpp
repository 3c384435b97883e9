/*
 * Ties Qt widgets to the platform's window table: each QtWindow creates a platform window for its
 * widget and records the widget under the returned handle in a mutex-guarded map. An event filter
 * then mirrors title and visibility changes into the table. Platform messages go to the program's
 * handler, and carryOut applies system commands to the widget. Dispatch runs on the Qt event loop
 * through one socket notifier on the platform's message descriptor, set up by the first successful
 * registration.
 */
#include "panels/qt_window.h"

#include "panels/library_text.h"
#include "platform/lasting.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#include <map>
#include <mutex>

namespace tavro::panels {

namespace {

using platform::SystemCommand;

// Bits are ORed independently, so a visible maximised widget reports both flags.
uint32_t stateOf(const QWidget *widget)
{
    uint32_t state = 0;
    if (widget->isVisible())
        state |= platform::kWindowVisible;
    if (widget->isMinimized())
        state |= platform::kWindowMinimised;
    if (widget->isMaximized())
        state |= platform::kWindowMaximised;
    return state;
}

// The widgets of this process's registered windows, by handle.
struct Registrations {
    std::mutex lock;
    // QPointer entries become null when their widget is deleted, so a lookup between the widget's
    // destruction and the QtWindow's erasure yields null rather than a dangling pointer.
    std::map<platform::WindowHandle, QPointer<QWidget>> widgets;
};

Registrations &registrations()
{
    static platform::Lasting<Registrations> all;
    return *all;
}

}  // namespace

void pumpMessagesInQt()
{
    // One notifier per application object; a program (or a test) may make a
    // new application after the old one is gone.
    static platform::Lasting<QPointer<QSocketNotifier>> notifierHolder;
    QPointer<QSocketNotifier> &notifier = *notifierHolder;
    QCoreApplication *app = QCoreApplication::instance();
    // Without an application nothing is set up; a later call, made once one exists, creates the
    // notifier.
    if (notifier || !app)
        return;
    notifier = new QSocketNotifier(platform::messageFd(), QSocketNotifier::Read, app);
    // The lambda runs on the application's thread whenever the message descriptor becomes
    // readable.
    QObject::connect(notifier, &QSocketNotifier::activated, app, [] { platform::dispatchMessages(); });
}

QtWindow::QtWindow(QWidget *widget, std::string className) : QObject(widget), widget_(widget)
{
    platform::WindowSpec spec{std::move(className), toLibrary(widget->windowTitle()), 0, stateOf(widget)};
    auto handler = [this](platform::WindowHandle handle, const platform::Message &message) {
        // handler_ is read when each message arrives, so setMessageHandler may come after
        // construction; with no handler set, every message gets nullopt.
        return handler_ ? handler_(handle, message) : std::nullopt;
    };
    auto action = [this](platform::WindowHandle, SystemCommand command) { carryOut(command); };
    platform::CreateResult created = platform::createWindow(spec, handler, action);
    handle_ = created.handle;
    error_ = created.error;
    // On failure the widget is neither registered nor filtered, and the destructor does nothing
    // for handle 0.
    if (handle_ == 0)
        return;
    {
        std::lock_guard<std::mutex> hold(registrations().lock);
        registrations().widgets[handle_] = widget;
    }
    widget->installEventFilter(this);
    pumpMessagesInQt();
}

QtWindow::~QtWindow()
{
    if (handle_ == 0)
        return;
    {
        std::lock_guard<std::mutex> hold(registrations().lock);
        registrations().widgets.erase(handle_);
    }
    platform::destroyWindow(handle_);
}

QWidget *QtWindow::widgetOf(platform::WindowHandle handle)
{
    std::lock_guard<std::mutex> hold(registrations().lock);
    auto found = registrations().widgets.find(handle);
    return found == registrations().widgets.end() ? nullptr : found->second.data();
}

bool QtWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The filter only observes: it returns false, so the widget still receives every event.
    if (watched != widget_)
        return false;
    switch (event->type()) {
    case QEvent::WindowTitleChange:
        platform::setWindowTitle(handle_, toLibrary(widget_->windowTitle()));
        break;
    case QEvent::WindowStateChange:
    case QEvent::Show:
    case QEvent::Hide:
        platform::setWindowState(handle_, stateOf(widget_));
        break;
    case QEvent::ActivationChange:
        // Activation changes fire when the widget gains or loses activation; only gaining it
        // raises the platform window.
        if (widget_->isActiveWindow())
            platform::raiseWindow(handle_);
        break;
    default:
        break;
    }
    return false;
}

void QtWindow::carryOut(SystemCommand command)
{
    switch (command) {
    case SystemCommand::Close:
        widget_->close();
        return;
    case SystemCommand::Minimise:
        widget_->showMinimized();
        return;
    case SystemCommand::Maximise:
        widget_->showMaximized();
        break;
    case SystemCommand::Restore:
        // From the icon back to what the window was; otherwise to normal size.
        if (widget_->isMinimized())
            widget_->setWindowState(widget_->windowState() & ~Qt::WindowMinimized);
        else
            widget_->setWindowState(widget_->windowState() & ~Qt::WindowMaximized);
        // show() is needed after clearing the state bits, because a hidden widget would otherwise
        // stay hidden.
        widget_->show();
        break;
    case SystemCommand::Activate:
        break;
    case SystemCommand::Show:
        widget_->show();
        return;
    case SystemCommand::Hide:
        widget_->hide();
        return;
    }
    // Maximise, restore and activate bring the window to the top.
    widget_->raise();
    widget_->activateWindow();
    platform::raiseWindow(handle_);
}

}  // namespace tavro::panels
