// The system's printers through Qt's print support (CUPS underneath): their
// names in the library's code page and the default printer. No printer, or
// no print service, gives an empty list.
#pragma once

#include "report/ports.h"

namespace harvo {

PrinterList systemPrinters();

}  // namespace harvo
