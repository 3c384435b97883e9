// A PACS node and how the viewer reaches it, and the outcome every service
// of this folder returns. Widget-free: DCMTK's network classes and Qt Core.
//
// Each service (echo.h, find.h, retrieve.h, store.h) opens its own
// association with `openAssociation`, so a failure to connect, a refused
// association or a silent peer is found and worded in one place here.
#pragma once

#include "record/settings.h"

#include <QString>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmnet/scu.h>

#include <functional>
#include <memory>

class DcmTLSTransportLayer;

namespace imagora::pacs {

// A node of the settings: the archive the viewer asks and sends to.
struct Node {
    QString name;      // shown to the user
    QString aeTitle;   // the node's called AE title
    QString host;
    int port = 104;
    QString caFile;    // PEM file of the CA the node's certificate is checked against; TLS when set.
                       // The certificate must also name `host`.
};

// The viewer's own side and its patience.
struct Local {
    QString aeTitle = QStringLiteral("IMAGORA");
    int receivePort = 11113;       // where a C-MOVE sends the pictures
    int connectSeconds = 10;       // to open the connection and have the association answered
    int responseSeconds = 30;      // to wait for each answer once associated
};

struct Connection {
    Node node;
    Local local;
};

enum class Outcome {
    Done,
    Unreachable,   // no connection: nobody listens, the host is unknown or the connection timed out
    Refused,       // the node refused the association (AE titles, no service in common)
    NoAnswer,      // the node stopped answering within the time-out
    TlsFailed,     // the secure connection failed (certificate not trusted, no TLS there)
    PeerFailed,    // the node answered with a failure status or what cannot be read
    Cancelled,     // the user stopped it
    LocalFailed,   // a file here could not be read or written
};

struct Status {
    Outcome outcome = Outcome::Done;
    QString reason;  // the detail, in DCMTK's or the system's words; never a secret
    bool ok() const { return outcome == Outcome::Done; }
};

// A poll the long services call between messages: true to stop.
using CancelPoll = std::function<bool()>;

// DCMTK's service user with the connection of a node: the base of each
// service's user class. It keeps the TLS layer for as long as the
// association lives.
class Scu : public DcmSCU {
public:
    Scu();
    ~Scu() override;

    // Sets the AE titles, the peer, the time-outs and TLS with the CA file
    // when the node has one, initialises the network and negotiates the
    // association; the presentation contexts must have been added before.
    // Unreachable, Refused, NoAnswer or TlsFailed with the reason, else Done
    // with the association open.
    Status open(const Connection &connection);
    // Ends the association: released after a normal end, aborted after a
    // failure or a cancel (the peer need not answer then).
    void close(bool release);

private:
    std::unique_ptr<DcmTLSTransportLayer> tls_;
};

// The outcome of a failed network condition, with its text.
Status statusOf(const OFCondition &condition);

// The connection to node `index` of the settings (which must exist), with
// the viewer's AE title, receive port and time-outs.
Connection connectionOf(const PacsSettings &settings, int index);

// "AE@host:port" as a node; false when it is not of that form.
bool parseNode(const QString &text, Node &node);

// One English line of an outcome and its reason, for logs and the command line.
QString describe(const Status &status);

}  // namespace imagora::pacs
