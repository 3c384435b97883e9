// The tools' door into the library (see tool/text.h): this process, other
// programs and the computer.
#pragma once

#include "platform/account_names.h"  // computer and login names
#include "platform/user_accounts.h"  // the password database's accounts
#include "platform/places.h"         // the system places and the runtime folder
#include "platform/process.h"        // starting and waiting for programs
#include "platform/self.h"           // this program's path and command line
#include "platform/serial_ports.h"   // USB serial adapters
#include "platform/interface_addresses.h"  // network addresses
