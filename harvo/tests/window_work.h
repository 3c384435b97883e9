// Waiting for the window's work (a report, an upload), which runs on a
// thread of its own while the test's event loop turns.
#pragma once

#include "window/form.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace harvo::test {

// Whether the work is over within five minutes.
inline bool workOver(const CollectorWindow &form)
{
    return QTest::qWaitFor([&] { return !form.busy(); }, 300000);
}

// Whether this process has no thread of the window's work left, after a
// moment for the system to let an ended thread go.
inline bool noWorkThread()
{
    return QTest::qWaitFor([] {
        const QString tasks = QStringLiteral("/proc/self/task/");
        for (const QString &id : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile name(tasks + id + QStringLiteral("/comm"));
            if (!name.open(QIODevice::ReadOnly))
                continue;
            const QByteArray shown = name.readAll().trimmed();
            if (shown == CollectorWindow::kReportThread || shown == CollectorWindow::kUploadThread)
                return false;
        }
        return true;
    }, 10000);
}

}  // namespace harvo::test
