/*
 * Turns a pacs::Status into one sentence in the user's language, looked up through tx with an
 * English fallback, and appends the status's reason in brackets.
 */
#include "window/pacs_texts.h"

namespace imagora {

QString pacsStatusText(const pacs::Status &status, const PacsText &tx)
{
    QString text;
    switch (status.outcome) {
    case pacs::Outcome::Done: text = tx(655, "The node answered."); break;
    case pacs::Outcome::Unreachable: text = tx(656, "Cannot connect to the node."); break;
    case pacs::Outcome::Refused: text = tx(657, "The node refused the connection (check the AE titles)."); break;
    case pacs::Outcome::NoAnswer: text = tx(658, "The node did not answer in time."); break;
    case pacs::Outcome::TlsFailed: text = tx(659, "The secure connection failed (certificate)."); break;
    case pacs::Outcome::PeerFailed: text = tx(660, "The node answered with an error."); break;
    case pacs::Outcome::Cancelled: text = tx(661, "Cancelled."); break;
    case pacs::Outcome::LocalFailed: text = tx(662, "A local file or port failed."); break;
    }
    // The reason is appended only to failures. An empty reason, or a Done outcome, gives the bare
    // sentence; Refused with reason R gives the Refused sentence followed by " (R)".
    if (!status.reason.isEmpty() && status.outcome != pacs::Outcome::Done)
        text += QStringLiteral(" (") + status.reason + QLatin1Char(')');
    return text;
}

}  // namespace imagora
