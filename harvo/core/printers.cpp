/*
 * Lists the names of the system's printers and its default printer. Each name is converted from
 * Qt's text into a narrow string by the library's wide-to-narrow conversion.
 */
#include "core/printers.h"

#include "tavrolib/c00_text.h"

#include <QPrinterInfo>
#include <vector>

namespace harvo {

namespace {

std::string narrow(const QString &text)
{
    const std::u16string wide = text.toStdU16String();
    // Room for three bytes per UTF-16 unit plus a terminator. The zero fill makes the result end
    // at the first zero byte.
    std::vector<char> out(3 * wide.size() + 1, '\0');
    C00_WideToStr(out.data(), static_cast<int32_t>(out.size()), wide.c_str(), 1);
    return out.data();
}

}  // namespace

PrinterList systemPrinters()
{
    PrinterList printers;
    for (const QString &name : QPrinterInfo::availablePrinterNames())
        printers.names.push_back(narrow(name));
    printers.defaultName = narrow(QPrinterInfo::defaultPrinterName());
    return printers;
}

}  // namespace harvo
