// Full screen for the main window: Shift+F11 puts the window over the
// whole screen with only the picture area left, and brings it back as it
// was (normal or maximised, with the bars that were shown); Escape leaves
// full screen too. F11 stays the report's key.
#pragma once

#include <QObject>

#include <vector>

class QShortcut;
class QWidget;

namespace imagora {

class FullScreen : public QObject {
    Q_OBJECT
public:
    // `chrome`: the bars hidden while the window is in full screen.
    FullScreen(QWidget *window, std::vector<QWidget *> chrome);

    bool active() const { return active_; }
    void toggle();
    void enter();
    void leave();

private:
    QWidget *window_;
    std::vector<QWidget *> chrome_;
    std::vector<QWidget *> hidden_;  // the bars that were shown before
    bool active_ = false;
    bool wasMaximised_ = false;
    QShortcut *escape_ = nullptr;
};

}  // namespace imagora
