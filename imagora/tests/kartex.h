// The stand-in database program as a real process, read line by line while
// this process keeps handling its own window messages (the viewer's window
// lives here and the stand-in sends to it).
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QThread>

namespace imagora::test {

// Handles events until `done` or `limitMs`; whether `done` came true.
template <class Done>
bool waitUntil(Done done, int limitMs = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

class Kartex {
public:
    explicit Kartex(const QStringList &arguments)
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(TAVRO_KARTEX, arguments);
    }
    ~Kartex()
    {
        if (process_.state() != QProcess::NotRunning) {
            send("quit");
            if (!process_.waitForFinished(10000))
                process_.kill();
        }
    }

    void send(const QString &line)
    {
        process_.write((line + "\n").toLocal8Bit());
        process_.waitForBytesWritten(1000);
    }

    // Reads lines until one begins with `prefix`; that line, or an empty
    // text when none came. Lines before it are kept in `seen`.
    QString expect(const QString &prefix)
    {
        QString found;
        waitUntil([&] {
            while (process_.canReadLine()) {
                const QString line = QString::fromLocal8Bit(process_.readLine()).trimmed();
                seen << line;
                if (line.startsWith(prefix)) {
                    found = line;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    QStringList seen;

private:
    QProcess process_;
};

}  // namespace imagora::test
