#include "pacs/connection.h"

#include <dcmtk/dcmdata/dcerror.h>
#include <dcmtk/dcmnet/cond.h>
#include <dcmtk/dcmnet/diutil.h>
#include <dcmtk/dcmtls/tlslayer.h>

#include <dcmtk/oflog/oflog.h>

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <QFileInfo>
#include <QRegularExpression>

#include <mutex>

namespace imagora::pacs {

namespace {

OFString ofString(const QString &text)
{
    return OFString(text.toUtf8().constData());
}

// The node's certificate must name the host the settings give: an address
// in its IP entries, a name in its DNS entries (or its common name where it
// has none). The handshake fails otherwise, as a browser's does.
bool requireHost(DcmTLSTransportLayer &tls, const QString &host)
{
    X509_VERIFY_PARAM *param = SSL_CTX_get0_param(tls.getNativeHandle());
    const QByteArray name = host.toUtf8();
    // Takes only what parses as an IPv4 or IPv6 address.
    if (X509_VERIFY_PARAM_set1_ip_asc(param, name.constData()) == 1)
        return true;
    X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    return X509_VERIFY_PARAM_set1_host(param, name.constData(), size_t(name.size())) == 1;
}

}  // namespace

Status statusOf(const OFCondition &condition)
{
    const QString text = QString::fromUtf8(condition.text());
    if (condition.good())
        return {Outcome::Done, {}};
    // The TLS layer's own conditions: a certificate not trusted, a handshake failed.
    if (condition.module() == OFM_dcmtls)
        return {Outcome::TlsFailed, text};
    if (condition.module() == OFM_dcmnet) {
        switch (condition.code()) {
        case DULC_TCPINITERROR:
        case DULC_UNKNOWNHOST:
        case DULC_REQUESTASSOCIATIONFAILED:
            return {Outcome::Unreachable, text};
        case DULC_ASSOCIATIONREJECTED:
            return {Outcome::Refused, text};
        case DULC_READTIMEOUT:
            return {Outcome::NoAnswer, text};
        case DULC_TLSERROR:
            return {Outcome::TlsFailed, text};
        default:
            break;
        }
        if (condition == DIMSE_NODATAAVAILABLE)
            return {Outcome::NoAnswer, text};
        if (condition == NET_EC_NoAcceptablePresentationContexts)
            return {Outcome::Refused, text};
    }
    return {Outcome::PeerFailed, text};
}

Scu::Scu()
{
    // DCMTK's network layer reports every message at its info level; the
    // viewer's log wants only what went wrong, and the outcomes here word it.
    //
    // Debian's DCMTK leaves Nagle's algorithm on unless TCP_NODELAY asks
    // otherwise: each small command then waits for the peer's delayed
    // acknowledgement, some 40 ms, and a series of 200 pictures takes
    // seconds longer than its bytes need. Set before the first connection.
    static std::once_flag once;
    std::call_once(once, [] {
        OFLog::getLogger("dcmtk.dcmnet").setLogLevel(OFLogger::WARN_LOG_LEVEL);
        if (!qEnvironmentVariableIsSet("TCP_NODELAY"))
            qputenv("TCP_NODELAY", "1");
    });
}

Scu::~Scu()
{
    // The association goes before the TLS layer it runs over.
    if (isConnected())
        abortAssociation();
}

Status Scu::open(const Connection &connection)
{
    const Node &node = connection.node;
    setAETitle(ofString(connection.local.aeTitle));
    setPeerAETitle(ofString(node.aeTitle));
    setPeerHostName(ofString(node.host));
    setPeerPort(static_cast<Uint16>(node.port));
    setConnectionTimeout(connection.local.connectSeconds);
    setACSETimeout(static_cast<Uint32>(connection.local.connectSeconds));
    setDIMSETimeout(static_cast<Uint32>(connection.local.responseSeconds));
    setDIMSEBlockingMode(DIMSE_NONBLOCKING);

    OFCondition condition = initNetwork();
    if (condition.bad())
        return statusOf(condition);
    if (!node.caFile.isEmpty()) {
        // The node's certificate must chain to the CA of the settings and
        // name the node's host; no client certificate is offered.
        if (!QFileInfo(node.caFile).isReadable())
            return {Outcome::TlsFailed, QStringLiteral("cannot read the CA file %1").arg(node.caFile)};
        tls_ = std::make_unique<DcmTLSTransportLayer>(NET_REQUESTOR, nullptr, OFTrue);
        condition = tls_->setTLSProfile(TSP_Profile_BCP195);
        if (condition.good())
            condition = tls_->activateCipherSuites();
        if (condition.good())
            condition = tls_->addTrustedCertificateFile(node.caFile.toLocal8Bit().constData(), DCF_Filetype_PEM);
        if (condition.bad())
            return {Outcome::TlsFailed, QString::fromUtf8(condition.text())};
        if (!requireHost(*tls_, node.host))
            return {Outcome::TlsFailed, QStringLiteral("cannot check certificates for the host %1").arg(node.host)};
        tls_->setCertificateVerification(DCV_requireCertificate);
        condition = useSecureConnection(tls_.get());
        if (condition.bad())
            return {Outcome::TlsFailed, QString::fromUtf8(condition.text())};
    }
    condition = negotiateAssociation();
    if (condition.bad()) {
        Status status = statusOf(condition);
        // A TLS handshake that fails shows as a failed association request.
        if (tls_ && status.outcome == Outcome::Unreachable && condition.code() != DULC_TCPINITERROR)
            status.outcome = Outcome::TlsFailed;
        return status;
    }
    return {};
}

void Scu::close(bool release)
{
    if (!isConnected())
        return;
    if (release)
        releaseAssociation();
    else
        abortAssociation();
}

Connection connectionOf(const PacsSettings &settings, int index)
{
    const PacsNodeSetting &node = settings.nodes.at(static_cast<size_t>(index));
    Connection connection;
    connection.node = {node.name, node.aeTitle, node.host, node.port, node.caFile};
    connection.local = {settings.aeTitle, settings.receivePort, settings.connectSeconds, settings.responseSeconds};
    return connection;
}

bool parseNode(const QString &text, Node &node)
{
    static const QRegularExpression form(QStringLiteral("^([^@]{1,16})@([^:@]+):(\\d{1,5})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return false;
    const int port = match.captured(3).toInt();
    if (port < 1 || port > 65535)
        return false;
    node.aeTitle = match.captured(1);
    node.host = match.captured(2);
    node.port = port;
    if (node.name.isEmpty())
        node.name = node.aeTitle;
    return true;
}

QString describe(const Status &status)
{
    QString what;
    switch (status.outcome) {
    case Outcome::Done: what = QStringLiteral("done"); break;
    case Outcome::Unreachable: what = QStringLiteral("cannot connect to the node"); break;
    case Outcome::Refused: what = QStringLiteral("the node refused the association"); break;
    case Outcome::NoAnswer: what = QStringLiteral("the node stopped answering"); break;
    case Outcome::TlsFailed: what = QStringLiteral("the secure connection failed"); break;
    case Outcome::PeerFailed: what = QStringLiteral("the node answered with a failure"); break;
    case Outcome::Cancelled: what = QStringLiteral("cancelled"); break;
    case Outcome::LocalFailed: what = QStringLiteral("a local file failed"); break;
    }
    return status.reason.isEmpty() ? what : what + QStringLiteral(": ") + status.reason;
}

}  // namespace imagora::pacs
