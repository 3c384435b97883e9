#include "tavrolib/client.hpp"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cstring>

namespace tavro::client {

namespace {

constexpr const char *kDefaultCodePage = "windows-1250";

// Plain values only: nothing here has a destructor to run at unload.
const TextFunctions *fixed = nullptr;
TextSource source = nullptr;

const TextFunctions *functions()
{
    return source ? source() : fixed;
}

// The result of one of the name conversions, with a larger buffer while the
// one given was too small.
QByteArray convertedName(int32_t (*convert)(const char *, char *, int32_t), const char *name, qsizetype size)
{
    QByteArray out(size + 1, '\0');
    for (;;) {
        const int32_t length = convert(name, out.data(), static_cast<int32_t>(out.size()));
        if (length < out.size()) {
            out.truncate(length);
            return out;
        }
        out.resize(qsizetype(length) + 1);
    }
}

}  // namespace

void useLibraryText(const TextFunctions *functions)
{
    fixed = functions;
    source = nullptr;
}

void useLibraryText(TextSource from)
{
    fixed = nullptr;
    source = from;
}

QString fromLibrary(const char *text)
{
    if (!text)
        return {};
    if (const TextFunctions *library = functions()) {
        // Every 8-bit character is at most one UTF-16 unit.
        std::vector<char16_t> wide(std::strlen(text) + 1);
        library->C00_StrToWide(wide.data(), static_cast<int32_t>(wide.size()), text, 0);
        return QString::fromUtf16(wide.data());
    }
    QStringDecoder decoder(kDefaultCodePage);
    return decoder.isValid() ? decoder.decode(QByteArrayView(text)) : QString::fromLatin1(text);
}

QByteArray toLibrary(const QString &text)
{
    if (const TextFunctions *library = functions()) {
        // A UTF-16 unit becomes at most two bytes (a multi-byte code page).
        QByteArray out(text.size() * 2 + 1, '\0');
        library->C00_WideToStr(out.data(), static_cast<int32_t>(out.size()), text.utf16(), 1);
        out.truncate(static_cast<qsizetype>(std::strlen(out.constData())));
        return out;
    }
    QStringEncoder encoder(kDefaultCodePage);
    return encoder.isValid() ? QByteArray(encoder.encode(text)) : text.toLatin1();
}

QString fromLibraryName(const char *name)
{
    const TextFunctions *library = functions();
    if (!name || !library)
        return fromLibrary(name);
    return QString::fromUtf8(convertedName(library->Tavro_NameToSystem, name, qsizetype(std::strlen(name)) * 3));
}

QByteArray toLibraryName(const QString &name)
{
    const TextFunctions *library = functions();
    if (!library)
        return toLibrary(name);
    const QByteArray utf8 = name.toUtf8();
    return convertedName(library->Tavro_NameFromSystem, utf8.constData(), utf8.size());
}

int libraryCodePage()
{
    int32_t codePage = 0;
    uint32_t toWide = 0, toNarrow = 0;
    if (const TextFunctions *library = functions())
        library->C00_GetUnicodeConvert(&codePage, &toWide, &toNarrow);
    // 0 and 3 are the library's default, 1 and 2 name the Central European
    // DOS and Macintosh pages.
    switch (codePage) {
    case 0:
    case 3: return 1250;
    case 1: return 852;
    case 2: return 10029;
    default: return codePage;
    }
}

}  // namespace tavro::client
