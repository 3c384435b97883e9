/*
 * Converts text between the library's byte strings and QString. General text goes through core's
 * UTF-16 conversion, while names go through the system encoding and UTF-8.
 */
#include "panels/library_text.h"

#include "core/text/codepage.h"
#include "platform/system_text.h"

namespace tavro::panels {

QString fromLibrary(const char *text)
{
    // A null pointer gives a null QString.
    return text ? fromLibrary(std::string_view(text)) : QString();
}

QString fromLibrary(std::string_view text)
{
    std::u16string wide = core::toUtf16(text);
    return QString(reinterpret_cast<const QChar *>(wide.data()), static_cast<qsizetype>(wide.size()));
}

std::string toLibrary(const QString &text)
{
    return core::fromUtf16(std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()),
                                               static_cast<std::size_t>(text.size())));
}

QString fromLibraryName(std::string_view name)
{
    return QString::fromUtf8(platform::toSystem(name));
}

std::string toLibraryName(const QString &name)
{
    return platform::fromSystem(name.toUtf8().toStdString());
}

}  // namespace tavro::panels
