// A real PACS for the tests: Orthanc started on free loopback ports with
// its own configuration, storage and index in a temporary folder, filled
// through its DICOM port with storescu, read back through its REST API
// with curl, and stopped when the object goes.
#pragma once

#include "pacs/connection.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace imagora::test {

// This environment with Nagle's algorithm off for DCMTK's programs.
QProcessEnvironment quick();

// A loopback port nobody listens on at the moment of the call.
int freePort();

class Orthanc {
public:
    static constexpr const char *kProgram = "/usr/sbin/Orthanc";
    static constexpr const char *kAeTitle = "ORTHANC";
    static constexpr const char *kViewerAe = "IMAGORA";

    struct Options {
        bool checkCalledAe = true;   // refuse an association called by another AE title
        int viewerPort = 0;          // where a C-MOVE to kViewerAe goes; 0: a free port
        bool tls = false;            // DICOM over TLS with a certificate of a CA made for the test
    };

    // Whether the program is installed; tests skip without it.
    static bool installed();

    Orthanc() = default;
    ~Orthanc();
    Orthanc(const Orthanc &) = delete;
    Orthanc &operator=(const Orthanc &) = delete;

    // Starts it and waits up to 60 s for both ports to answer. An empty
    // string when it runs, else why not (with its log).
    QString start(const Options &options);
    void stop();

    // Stores files through the DICOM port in one storescu call; its exit code.
    int store(const QStringList &files) const;
    // GET or POST on the REST API; the body, empty on failure.
    QByteArray rest(const QString &path, const QByteArray &post = {}) const;
    QJsonDocument restJson(const QString &path, const QByteArray &post = {}) const;

    int dicomPort() const { return dicomPort_; }
    int httpPort() const { return httpPort_; }
    int viewerPort() const { return viewerPort_; }
    // With Options::tls: the CA that signed the node's certificate, and
    // another CA that did not.
    QString caFile() const;
    QString otherCaFile() const;
    // The connection of the viewer to this node, with short time-outs.
    pacs::Connection connection() const;

private:
    QTemporaryDir folder_{folderTemplate()};
    static QString folderTemplate();
    QProcess process_;
    int dicomPort_ = 0;
    int httpPort_ = 0;
    int viewerPort_ = 0;
};

}  // namespace imagora::test
