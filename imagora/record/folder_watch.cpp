/*
 * Lists a folder's item files and decides when each has finished being written. start scans the
 * folder once, marking the files already there as closed, opens a non-blocking inotify descriptor
 * and hooks a socket notifier to readEvents. Each timer tick drains the events, moves the size and
 * time snapshot from now_ to last_, rescans and emits tick. complete drains the events too, then
 * asks writing_, then closed_, and only then compares the two snapshots. If inotify_init1 fails,
 * only the snapshots decide.
 */
#include "record/folder_watch.h"

#include "record/item_files.h"

#include <QDir>
#include <QFileInfo>

#include <sys/inotify.h>
#include <unistd.h>

namespace imagora {

QStringList scanFolder(const QString &folder)
{
    QStringList names;
    QDir dir(folder);
    for (const QString &mask : scanMasks()) {
        // Sorted by name within each mask; a file that several masks match keeps the place of its
        // first mask.
        const QFileInfoList found = dir.entryInfoList({mask}, QDir::Files | QDir::NoSymLinks, QDir::Name);
        for (const QFileInfo &file : found)
            if (!names.contains(file.fileName()))
                names << file.fileName();
    }
    // DICOM files by their content, whatever their names (IM0001, .dcm).
    const QFileInfoList others = dir.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &file : others)
        if (!itemKind(file.fileName().toLocal8Bit().toStdString()) && isDicomFile(file.filePath()))
            names << file.fileName();
    return names;
}

FolderWatch::FolderWatch(QObject *parent) : QObject(parent)
{
    connect(&timer_, &QTimer::timeout, this, &FolderWatch::onTick);
}

FolderWatch::~FolderWatch()
{
    stop();
}

void FolderWatch::start(const QString &folder, int interval)
{
    // The same folder keeps its event sets and snapshots and only restarts the timer; an interval
    // of 20 ms runs at 100.
    if (watches(folder)) {
        timer_.start(std::max(100, interval));
        return;
    }
    stop();
    folder_ = folder;
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ >= 0) {
        inotify_add_watch(inotify_, QFile::encodeName(folder).constData(),
                          IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE);
        notifier_ = new QSocketNotifier(inotify_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &FolderWatch::readEvents);
    }
    // Files present at start need not wait two ticks before they count as complete.
    for (const QString &name : scanFolder(folder))
        closed_.insert(name);
    timer_.start(std::max(100, interval));
}

void FolderWatch::pause()
{
    timer_.stop();
}

bool FolderWatch::watches(const QString &folder) const
{
    return !folder_.isEmpty() && folder == folder_;
}

void FolderWatch::stop()
{
    timer_.stop();
    folder_.clear();
    // The notifier goes before the descriptor it watches is closed.
    delete notifier_;
    notifier_ = nullptr;
    if (inotify_ >= 0)
        ::close(inotify_);
    inotify_ = -1;
    writing_.clear();
    closed_.clear();
    last_.clear();
    now_.clear();
}

void FolderWatch::readEvents()
{
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        // On the non-blocking descriptor, read returns -1 once the queue is empty, which ends the
        // loop.
        const ssize_t n = inotify_ >= 0 ? ::read(inotify_, buffer, sizeof buffer) : 0;
        if (n <= 0)
            return;
        for (ssize_t at = 0; at < n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            // Each record is the event header plus len name bytes, so the next event starts there.
            at += ssize_t(sizeof(inotify_event) + event->len);
            // With the sets cleared, every file falls back to the size and time comparison.
            if (event->mask & IN_Q_OVERFLOW) {
                // Events were lost: sizes and times decide from now on.
                writing_.clear();
                closed_.clear();
                continue;
            }
            // Events without a name concern the watched folder itself.
            if (event->len == 0)
                continue;
            const QString name = QFile::decodeName(event->name);
            if (event->mask & (IN_CREATE | IN_MODIFY)) {
                writing_.insert(name);
                closed_.remove(name);
            } else if (event->mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) {
                writing_.remove(name);
                closed_.insert(name);
            } else if (event->mask & IN_DELETE) {
                writing_.remove(name);
                closed_.remove(name);
            }
        }
    }
}

bool FolderWatch::complete(const QString &name)
{
    readEvents();
    if (writing_.contains(name))
        return false;
    if (closed_.contains(name))
        return true;
    // The name must appear in two successive scans with equal size and time; a file first seen at
    // the latest tick is not complete yet.
    auto before = last_.find(name), after = now_.find(name);
    return before != last_.end() && after != now_.end() && before->size == after->size &&
           before->time == after->time;
}

void FolderWatch::onTick()
{
    readEvents();
    // The previous scan becomes the baseline before the folder is scanned again.
    last_ = now_;
    now_.clear();
    const QStringList files = scanFolder(folder_);
    for (const QString &name : files) {
        const QFileInfo info(folder_ + "/" + name);
        now_.insert(name, {info.size(), info.lastModified()});
    }
    emit tick(files);
}

}  // namespace imagora
