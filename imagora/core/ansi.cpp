/*
 * Converts between Qt strings and the library's 8-bit text. Until useLibraryText stores an Api,
 * conversions use Qt's Windows-1250 codec, falling back to Latin-1 when Qt lacks that codec. After
 * that, they call the library's own functions through the stored pointer, so the Api must outlive
 * every later conversion.
 */
#include "ansi.h"

#include "binding.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cstring>

#include <vector>

namespace imagora {

namespace {

constexpr const char *kDefaultCodePage = "windows-1250";

// Null until bound. It is set by useLibraryText, which bindApi calls only after every function was
// found.
const Api *library = nullptr;

// The converted text of `convert`(`out`, `size`), with a larger buffer
// while the result filled the one given.
template <class Char, class Convert>
std::vector<Char> converted(std::size_t size, Convert convert)
{
    // The converter receives the buffer size and returns the length it needed. A length equal to
    // or above the size means the result may have been cut, so the buffer grows to length + 1 and
    // the call repeats. For example, with a size of 10 and a needed length of 25, the second call
    // gets 26 units and returns.
    std::vector<Char> out(size + 1);
    for (;;) {
        const int32_t length = convert(out.data(), static_cast<int32_t>(out.size()));
        if (length < static_cast<int32_t>(out.size()))
            return out;
        out.resize(static_cast<std::size_t>(length) + 1);
    }
}

}  // namespace

void useLibraryText(const Api &api)
{
    library = &api;
}

QString fromAnsi(const char *text)
{
    if (!text)
        return {};
    if (library) {
        // Every 8-bit character is at most one UTF-16 unit.
        std::vector<char16_t> wide(std::strlen(text) + 1);
        library->C00_StrToWide(wide.data(), static_cast<int32_t>(wide.size()), text, 0);
        return QString::fromUtf16(wide.data());
    }
    QStringDecoder decoder(kDefaultCodePage);
    return decoder.isValid() ? decoder.decode(QByteArrayView(text)) : QString::fromLatin1(text);
}

QByteArray toAnsi(const QString &text)
{
    if (library) {
        // A UTF-16 unit becomes at most two bytes (a multi-byte code page).
        QByteArray out(text.size() * 2 + 1, '\0');
        library->C00_WideToStr(out.data(), static_cast<int32_t>(out.size()), text.utf16(), 1);
        // The library writes a terminated string into the oversized buffer, and the bytes after
        // the terminator are cut away.
        out.truncate(static_cast<qsizetype>(std::strlen(out.constData())));
        return out;
    }
    QStringEncoder encoder(kDefaultCodePage);
    return encoder.isValid() ? encoder.encode(text) : text.toLatin1();
}

QString fromAnsiName(const char *name)
{
    if (!name || !library)
        return fromAnsi(name);
    // Allows three bytes per input byte, the longest UTF-8 form of one UTF-16 unit. converted
    // enlarges the buffer if the library reports more.
    auto out = converted<char>(std::strlen(name) * 3, [&](char *buffer, int32_t size) {
        return library->Tavro_NameToSystem(name, buffer, size);
    });
    return QString::fromUtf8(out.data());
}

QByteArray toAnsiName(const QString &name)
{
    if (!library)
        return toAnsi(name);
    const QByteArray utf8 = name.toUtf8();
    // Starts from the UTF-8 length, and converted enlarges the buffer when the library reports a
    // longer result.
    auto out = converted<char>(static_cast<std::size_t>(utf8.size()), [&](char *buffer, int32_t size) {
        return library->Tavro_NameFromSystem(utf8.constData(), buffer, size);
    });
    return QByteArray(out.data());
}

}  // namespace imagora
