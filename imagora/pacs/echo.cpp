/*
 * Checks whether a node answers: it offers only the Verification service in two little-endian
 * syntaxes, sends one C-ECHO, then releases on success or aborts on failure.
 */
#include "pacs/echo.h"

#include <dcmtk/dcmdata/dcuid.h>

namespace imagora::pacs {

Status echo(const Connection &connection)
{
    Scu scu;
    OFList<OFString> syntaxes;
    syntaxes.push_back(UID_LittleEndianExplicitTransferSyntax);
    syntaxes.push_back(UID_LittleEndianImplicitTransferSyntax);
    scu.addPresentationContext(UID_VerificationSOPClass, syntaxes);
    Status status = scu.open(connection);
    if (!status.ok())
        return status;
    status = statusOf(scu.sendECHORequest(0));
    scu.close(status.ok());
    return status;
}

}  // namespace imagora::pacs
