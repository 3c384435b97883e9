/*
 * Runs an Orthanc server as a child process for the PACS tests. start picks loopback ports and
 * writes a JSON configuration into a temporary folder; with TLS it also writes certificates made
 * by openssl. It then launches the program and polls until the DICOM port accepts and the REST API
 * answers. store sends files to the DICOM port with storescu, and rest and restJson talk to the
 * HTTP port with curl, so both read the ports start chose. connection gives the viewer the same
 * ports and AE titles, and the destructor ends the process through stop.
 */
#include "orthanc.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTcpSocket>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace imagora::test {

// Binds a socket to loopback port 0 so the kernel picks an unused port, reads the chosen number
// back with getsockname and closes the socket again; the result is 0 when bind or getsockname
// fails.
int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// Orthanc syncs its index after each stored object; in memory (where the
// machine has a tmpfs) a test fills it with thousands of objects in seconds
// instead of minutes.
QString Orthanc::folderTemplate()
{
    // /dev/shm is used only when it is a writable directory; otherwise the system's temporary
    // folder is used.
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    const QString base = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
    // QTemporaryDir replaces the trailing XXXXXX with random characters, so each object gets its
    // own folder.
    return QDir(base).filePath(QStringLiteral("imagora-orthanc-XXXXXX"));
}

// Starts from the whole current environment, so the child still finds its programs on PATH, and
// only adds the one variable.
QProcessEnvironment quick()
{
    // DCMTK (in Orthanc and its tools) waits for delayed acknowledgements
    // after each message unless Nagle's algorithm is turned off.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TCP_NODELAY"), QStringLiteral("1"));
    return environment;
}

bool Orthanc::installed()
{
    // Only checks that the fixed path is an executable file, not that the program runs.
    return QFileInfo(QString::fromLatin1(kProgram)).isExecutable();
}

Orthanc::~Orthanc()
{
    // Keeps the child from outliving the object; stop returns at once when nothing runs.
    stop();
}

QString Orthanc::start(const Options &options)
{
    // The folder is made when the object is built; without it there is nowhere to write the
    // configuration, storage or log.
    if (!folder_.isValid())
        return QStringLiteral("no temporary folder");
    // Ports are chosen again on each start and kept in members, because store, rest and connection
    // read them later.
    dicomPort_ = freePort();
    httpPort_ = freePort();
    // A port given by the caller is kept, so a test can say where C-MOVE results go; 0 means pick
    // a free one.
    viewerPort_ = options.viewerPort ? options.viewerPort : freePort();
    const QDir dir(folder_.path());
    // Storage and index both live inside the temporary folder, so they go away with the object.
    dir.mkpath(QStringLiteral("storage"));
    dir.mkpath(QStringLiteral("index"));
    QJsonObject config{
        {"Name", "imagora-test"},
        {"DicomAet", kAeTitle},
        {"DicomPort", dicomPort_},
        {"HttpPort", httpPort_},
        {"StorageDirectory", dir.filePath(QStringLiteral("storage"))},
        {"IndexDirectory", dir.filePath(QStringLiteral("index"))},
        {"RemoteAccessAllowed", false},
        {"AuthenticationEnabled", false},
        {"DicomCheckCalledAet", options.checkCalledAe},
        {"DicomAlwaysAllowEcho", true},
        {"DicomAlwaysAllowFind", true},
        {"DicomAlwaysAllowGet", true},
        {"DicomAlwaysAllowMove", true},
        {"DicomAlwaysAllowStore", true},
        {"DicomModalities", QJsonObject{{"viewer", QJsonArray{kViewerAe, "127.0.0.1", viewerPort_}}}},
        {"DefaultEncoding", "Utf8"},
        {"Plugins", QJsonArray{}},
        {"LimitFindResults", 0},
        {"LimitFindInstances", 0},
        {"StorageCompression", false},
        {"ConcurrentJobs", 2},
    };
    if (options.tls) {
        // A CA, the node's certificate signed by it, and a second CA.
        const auto openssl = [&](const QStringList &arguments) {
            QProcess process;
            process.setWorkingDirectory(folder_.path());
            process.setProcessChannelMode(QProcess::MergedChannels);
            process.start(QStringLiteral("openssl"), arguments);
            return process.waitForFinished(60000) && process.exitCode() == 0;
        };
        const QString days = QStringLiteral("2");
        // The node's certificate is for localhost and 127.0.0.1 only.
        QFile extensions(dir.filePath(QStringLiteral("node.ext")));
        if (!extensions.open(QIODevice::WriteOnly) || extensions.write("subjectAltName=DNS:localhost,IP:127.0.0.1\n") < 0)
            return QStringLiteral("cannot write the certificate's extensions");
        extensions.close();
        // Order matters: the node's request must exist before the Test CA signs it, and
        // -CAcreateserial makes the serial file on that signing. The Other CA signs nothing; it is
        // only a CA the node's certificate does not chain to.
        if (!openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days", days, "-subj", "/CN=Test CA"})
            || !openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "other.key", "-out", "other.pem", "-days", days, "-subj", "/CN=Other CA"})
            || !openssl({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", "node.key", "-out", "node.csr", "-subj", "/CN=localhost"})
            || !openssl({"x509", "-req", "-in", "node.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-out", "node.pem", "-days", days,
                         "-extfile", "node.ext"}))
            return QStringLiteral("openssl could not make the certificates");
        // Orthanc presents node.pem and trusts ca.pem, and it does not ask the caller for a
        // certificate, so the viewer needs only the CA file.
        config.insert("DicomTlsEnabled", true);
        config.insert("DicomTlsCertificate", dir.filePath(QStringLiteral("node.pem")));
        config.insert("DicomTlsPrivateKey", dir.filePath(QStringLiteral("node.key")));
        config.insert("DicomTlsTrustedCertificates", dir.filePath(QStringLiteral("ca.pem")));
        config.insert("DicomTlsRemoteCertificateRequired", false);
    }
    const QString file = dir.filePath(QStringLiteral("orthanc.json"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(config).toJson()) < 0)
        return QStringLiteral("cannot write %1").arg(file);
    out.close();

    // Merged channels plus setStandardOutputFile send both Orthanc's output and errors to
    // orthanc.log, which a failed start returns.
    process_.setProcessEnvironment(quick());
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardOutputFile(dir.filePath(QStringLiteral("orthanc.log")));
    process_.setWorkingDirectory(folder_.path());
    process_.start(QString::fromLatin1(kProgram), {file});
    // waitForStarted only says the executable launched; readiness is checked by the loop below.
    if (!process_.waitForStarted(10000))
        return QStringLiteral("Orthanc did not start: %1").arg(process_.errorString());
    QElapsedTimer waited;
    waited.start();
    // Polls about every 100 ms for up to 60 s. A connection to the DICOM port and a non-empty
    // /system answer must both succeed, so both ports serve before start returns. A process that
    // exits ends the loop early.
    while (waited.elapsed() < 60000) {
        QTcpSocket probe;
        probe.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(dicomPort_));
        if (probe.waitForConnected(500) && !rest(QStringLiteral("/system")).isEmpty())
            return {};
        if (process_.state() == QProcess::NotRunning)
            break;
        QThread::msleep(100);
    }
    QFile log(dir.filePath(QStringLiteral("orthanc.log")));
    log.open(QIODevice::ReadOnly);
    // Only the last 3000 bytes of the log are returned.
    return QStringLiteral("Orthanc did not answer:\n") + QString::fromUtf8(log.readAll().right(3000));
}

void Orthanc::stop()
{
    // Returns at once when the process never started or has ended, so the destructor can follow an
    // explicit stop.
    if (process_.state() == QProcess::NotRunning)
        return;
    // terminate first; kill only when Orthanc is still running after 20 s.
    process_.terminate();
    if (!process_.waitForFinished(20000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

int Orthanc::store(const QStringList &files) const
{
    // storescu calls as FILLER, which the DicomAlwaysAllowStore setting admits. The result is
    // storescu's exit code, or -1 when it crashed or ran over five minutes; 0 means success.
    QProcess storescu;
    storescu.setProcessEnvironment(quick());
    storescu.setProcessChannelMode(QProcess::MergedChannels);
    storescu.start(QStringLiteral("storescu"),
                   QStringList{"-aet", "FILLER", "-aec", kAeTitle, "127.0.0.1", QString::number(dicomPort_)} + files);
    if (!storescu.waitForFinished(300000))
        return -1;
    return storescu.exitStatus() == QProcess::NormalExit ? storescu.exitCode() : -1;
}

QByteArray Orthanc::rest(const QString &path, const QByteArray &post) const
{
    QProcess curl;
    // -s silences progress and -f turns an HTTP error into a non-zero exit, so any failure gives
    // an empty result.
    QStringList arguments{"-s", "-f", "--max-time", "60"};
    // A null post means GET. A non-null post, even an empty QByteArray(""), makes a POST whose
    // body curl reads from stdin (@-).
    if (!post.isNull())
        arguments << "-X" << "POST" << "--data-binary" << "@-";
    arguments << QStringLiteral("http://127.0.0.1:%1%2").arg(httpPort_).arg(path);
    curl.start(QStringLiteral("curl"), arguments);
    if (!post.isNull()) {
        curl.write(post);
        // Closing the write channel gives curl the end of its input, so it sends the request.
        curl.closeWriteChannel();
    }
    // curl's own 60 s limit lies under this 90 s wait.
    if (!curl.waitForFinished(90000) || curl.exitCode() != 0)
        return {};
    return curl.readAllStandardOutput();
}

QJsonDocument Orthanc::restJson(const QString &path, const QByteArray &post) const
{
    // An empty or invalid body gives a null document.
    return QJsonDocument::fromJson(rest(path, post));
}

QString Orthanc::caFile() const
{
    // The file exists only after a start with Options::tls.
    return QDir(folder_.path()).filePath(QStringLiteral("ca.pem"));
}

QString Orthanc::otherCaFile() const
{
    return QDir(folder_.path()).filePath(QStringLiteral("other.pem"));
}

pacs::Connection Orthanc::connection() const
{
    pacs::Connection connection;
    // Node fields in order: display name, Orthanc's AE title, host, DICOM port and an empty CA
    // file, which means plain DICOM; TLS tests set caFile themselves.
    connection.node = {QStringLiteral("Test PACS"), QString::fromLatin1(kAeTitle), QStringLiteral("127.0.0.1"), dicomPort_, {}};
    // The local AE title and receive port match the viewer entry in Orthanc's DicomModalities, so
    // C-MOVE results reach this receiver.
    connection.local.aeTitle = QString::fromLatin1(kViewerAe);
    connection.local.receivePort = viewerPort_;
    connection.local.connectSeconds = 5;
    connection.local.responseSeconds = 30;
    return connection;
}

}  // namespace imagora::test
