// Watches the acquisition folder for new item files. Linux lets a program
// read a file that another one is still writing, so a file counts as
// complete only when inotify saw it closed after writing or moved in, or,
// where no events arrive (network folders, or after the kernel's event
// queue overflowed), when its size and time held from one tick to the next.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>

namespace imagora {

// The item files of `folder` (plain files, no links), mask by mask in the
// scan order; each name once.
QStringList scanFolder(const QString &folder);

class FolderWatch : public QObject {
    Q_OBJECT
public:
    explicit FolderWatch(QObject *parent = nullptr);
    ~FolderWatch() override;

    // Starts watching `folder`, ticking every `interval` ms; files already
    // there count as complete. A watch of the same folder that runs or
    // pauses goes on ticking with what it has seen.
    void start(const QString &folder, int interval);
    void stop();
    // Stops the ticks while the folder's events are still followed.
    void pause();

    // Whether the watch follows `folder` (running or paused).
    bool watches(const QString &folder) const;

    // Whether `name` of the folder is complete now, after the events that
    // arrived since the last look.
    bool complete(const QString &name);

signals:
    // Every tick: the item files the folder holds now.
    void tick(const QStringList &files);

private:
    void readEvents();
    void onTick();

    struct Seen {
        qint64 size = -1;
        QDateTime time;
    };
    QString folder_;
    QTimer timer_;
    int inotify_ = -1;
    QSocketNotifier *notifier_ = nullptr;
    QSet<QString> writing_;     // modified and not yet closed
    QSet<QString> closed_;      // closed after writing or moved in
    QHash<QString, Seen> last_; // size and time at the previous tick
    QHash<QString, Seen> now_;
};

}  // namespace imagora
