/*
 * Gathers every printer name and the default printer's name from Qt's QPrinterInfo, converting
 * each QString with tavro::panels::toLibrary into the PrinterList that writePrinters renders.
 */
#include "report/printers.h"

#include "tool/text.h"

#include <QPrinterInfo>

namespace harvo {

PrinterList systemPrinters()
{
    PrinterList printers;
    for (const QString &name : QPrinterInfo::availablePrinterNames())
        printers.names.push_back(tavro::panels::toLibrary(name));
    printers.defaultName = tavro::panels::toLibrary(QPrinterInfo::defaultPrinterName());
    return printers;
}

}  // namespace harvo
