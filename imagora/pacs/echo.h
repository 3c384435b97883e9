// C-ECHO: whether a node answers the viewer at all, for the settings
// window's "Echo" button and the command line.
#pragma once

#include "pacs/connection.h"

namespace imagora::pacs {

// Opens an association with the Verification service, sends one C-ECHO
// and releases. Done when the node answered with success.
Status echo(const Connection &connection);

}  // namespace imagora::pacs
