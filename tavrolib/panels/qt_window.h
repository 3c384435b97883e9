// A Qt top-level widget as a window of the session.
//
// QtWindow registers the widget in the window table with a class name and
// the widget's title, keeps title and state there up to date, and carries
// out system commands on the widget (close → close(), minimise →
// showMinimized(), ...). Messages for it are dispatched from the Qt event
// loop through a socket notifier.
#pragma once

#include "platform/windows.h"

#include <QObject>
#include <string>

class QWidget;

namespace tavro::panels {

class QtWindow : public QObject {
public:
    // Registers the top-level `widget` under `className`. The registration
    // is a child of the widget and ends with it. Needs a QApplication.
    QtWindow(QWidget *widget, std::string className);
    ~QtWindow() override;
    QtWindow(const QtWindow &) = delete;
    QtWindow &operator=(const QtWindow &) = delete;

    // The widget registered under `handle` in this process; null for any
    // other handle (unknown, ended, or a window of another process).
    static QWidget *widgetOf(platform::WindowHandle handle);

    // 0 when the registration failed; error() says why.
    platform::WindowHandle handle() const { return handle_; }
    platform::WindowError error() const { return error_; }

    // The program's procedure for the window's messages. System commands it
    // leaves alone act on the widget.
    void setMessageHandler(platform::MessageHandler handler) { handler_ = std::move(handler); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void carryOut(platform::SystemCommand command);

    QWidget *widget_;
    platform::WindowHandle handle_ = 0;
    platform::WindowError error_ = platform::WindowError::None;
    platform::MessageHandler handler_;
};

// Lets the running Qt event loop dispatch this process's window messages.
// QtWindow calls it; a program calls it itself only for windows it
// registers without Qt.
void pumpMessagesInQt();

}  // namespace tavro::panels
