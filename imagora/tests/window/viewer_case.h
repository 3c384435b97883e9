// A viewer window test case's own folders below the test root (database,
// acquisition folder, files) and the startup of a viewer window on them.
#pragma once

#include "record/work_folder.h"
#include "window/viewer_window.h"
#include "window_main.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstdint>
#include <vector>

namespace imagora {

inline QString rootPath()
{
    return QString::fromStdString(root->path());
}

// The whole content of a file; empty when it cannot be read.
inline std::vector<uint8_t> bytesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return {bytes.begin(), bytes.end()};
}

class ViewerCase : public ::testing::Test {
protected:
    void SetUp() override
    {
        static int serial = 0;
        const QString here = rootPath() + "/case" + QString::number(++serial);
        db = here + "/db";
        data = here + "/acquired";
        files = here + "/files";
        for (const QString &folder : {db, data, files})
            QDir().mkpath(folder);
    }

    // A window of the scan kind, connected to the database program or not,
    // watching `dataPath` (when given) every `checkInterval` ms (0: the
    // setting's default), with its settings file among the case's files and
    // an empty work folder.
    Startup startup(bool connected, const QString &dataPath = {}, int checkInterval = 0) const
    {
        Startup s;
        s.program = {"imagora_scan", "scan", IMAGORA_FOLDER};
        s.connected = connected;
        s.settingsFile = files + "/imagora_scan@u.ini";
        s.settings.dataPath = dataPath;
        if (checkInterval > 0)
            s.settings.checkInterval = checkInterval;
        QString error;
        s.workFolder = prepareWorkFolder(rootPath() + "/temp", "imagora_scan", error);
        EXPECT_FALSE(s.workFolder.isEmpty()) << error.toStdString();
        emptyFolder(s.workFolder);
        return s;
    }

    QString db, data, files;
};

}  // namespace imagora
