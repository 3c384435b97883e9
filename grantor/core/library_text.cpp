#include "core/library_text.h"

#include "tavrolib/c00_text.h"

#include <QFile>
#include <vector>

namespace grantor {

std::string toLibraryText(const QString &text)
{
    // One byte per UTF-16 unit at most (a character the code page lacks is '?').
    std::vector<char> out(static_cast<std::size_t>(text.size()) + 1, '\0');
    C00_WideToStr(out.data(), static_cast<int32_t>(out.size()), text.utf16(), 1);
    return out.data();
}

QString fromLibraryText(const std::string &text)
{
    std::vector<char16_t> out(text.size() + 1, u'\0');
    C00_StrToWide(out.data(), static_cast<int32_t>(out.size()), text.c_str(), 0);
    return QString::fromUtf16(out.data());
}

std::string toPath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

QString fromPath(const std::string &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace grantor
