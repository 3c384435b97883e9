// INI handles: open, read or write one value of a kind, close.
#include "tavrolib/c15_ini.h"

#include "core/ini/file.h"
#include "core/frame/hooks.h"
#include "platform/local_path.h"
#include "platform/lasting.h"

#include <charconv>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>

// Callers hold a pointer to this wrapper around one File.
struct TavroIniFile {
    tavro::ini::File file;
};

namespace {

// Handles given out and not yet closed; a handle not in here is refused.
std::set<const TavroIniFile *> &openHandles()
{
    static tavro::platform::Lasting<std::set<const TavroIniFile *>> handles;
    return *handles;
}

// A number as settings hold it: decimal with an optional sign, or
// hexadecimal after "0x" or "$" (up to 32 bits, taken as signed).
std::optional<int32_t> parseNumber(std::string_view text)
{
    // For example, "-0x10" gives -16 and "$FFFFFFFF" gives -1; "-2147483648" is accepted but
    // "2147483648" is refused. Hexadecimal is bounded only by the 32 bits that from_chars accepts.
    bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    int base = 10;
    if (text.starts_with('$')) {
        text.remove_prefix(1);
        base = 16;
    } else if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    uint32_t magnitude = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    // An empty digit part such as "0x" or "-" is refused, and so is any trailing text, as in "12
    // ".
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if (base == 10 && magnitude > (negative ? 0x80000000u : 0x7FFFFFFFu))
        return std::nullopt;
    return static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
}

// Reads `kind` from the raw value `raw` into `value`.
void readKind(std::string_view raw, void *value, int32_t kind)
{
    if (kind == TAVRO_INI_BOOL || kind == TAVRO_INI_INT) {
        std::optional<int32_t> number = parseNumber(tavro::ini::unquoted(raw));
        // An unreadable number leaves `value` as the caller filled it, so that content acts as the
        // default.
        if (!number)
            return;
        if (kind == TAVRO_INI_BOOL)
            *static_cast<uint8_t *>(value) = *number != 0;
        else
            std::memcpy(value, &*number, sizeof(int32_t));
        return;
    }
    std::string_view text = tavro::ini::unquoted(raw);
    // A text kind carries its length limit as kind - TAVRO_INI_TEXT, with 0 meaning no limit. For
    // example, a limit of 5 turns "'abcdefg'" into "abcde" followed by a NUL.
    std::size_t max = static_cast<std::size_t>(kind - TAVRO_INI_TEXT);
    if (max > 0 && text.size() > max)
        text = text.substr(0, max);
    char *out = static_cast<char *>(value);
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\0';
}

// The text `kind` writes for `value`.
std::string writtenText(const void *value, int32_t kind)
{
    if (kind == TAVRO_INI_BOOL)
        return *static_cast<const uint8_t *>(value) ? "1" : "0";
    if (kind == TAVRO_INI_INT) {
        int32_t number;
        std::memcpy(&number, value, sizeof number);
        return std::to_string(number);
    }
    std::size_t max = static_cast<std::size_t>(kind - TAVRO_INI_TEXT);
    const char *text = static_cast<const char *>(value);
    // strnlen stops at the limit, so a text that fills all of its limit bytes without a NUL is
    // read only that far.
    return std::string(text, max > 0 ? strnlen(text, max) : std::strlen(text));
}

bool knownKind(int32_t kind)
{
    // Every kind from TAVRO_INI_TEXT upward is a text with its own limit.
    return kind == TAVRO_INI_BOOL || kind == TAVRO_INI_INT || kind >= TAVRO_INI_TEXT;
}

}  // namespace

TAVRO_API TavroBool C15_IniOpen(TavroIni *handle, const char *file)
{
    // The handle must be null on entry; a handle that is already set is refused, not replaced.
    if (!handle || *handle || !file || !*file)
        return 0;
    auto opened = std::make_unique<TavroIniFile>(TavroIniFile{tavro::ini::File(tavro::platform::localFilePath(file))});
    openHandles().insert(opened.get());
    *handle = opened.release();
    return 1;
}

TAVRO_API void *C15_IniReadWrite(TavroIni *handle, const char *section, const char *key, void *value,
                                 int32_t kind, TavroBool write, int32_t *counter)
{
    // The counter counts every call, including refused ones.
    if (counter)
        ++*counter;
    if (!handle || !openHandles().contains(*handle) || !section || !key || !value || !knownKind(kind))
        return nullptr;
    tavro::ini::File &file = (*handle)->file;
    if (!write) {
        if (const std::string *raw = file.document().find(section, key))
            readKind(*raw, value, kind);
        // A missing key also returns `value`, unchanged.
        return value;
    }
    std::string text = writtenText(value, kind);
    if (!tavro::ini::canStore(section, key, text))
        return nullptr;
    tavro::hooks::forbiddenWriteWarning(file.path(), "C15w", 0);
    bool written = file.update([&](tavro::ini::Document &doc) {
        const std::string *old = doc.find(section, key);
        // The comparison uses the stored text with its quotes, so a stored "\"1\"" differs from
        // "1" and is rewritten; an equal value makes update succeed without writing.
        if (old && *old == text)
            return false;
        doc.set(section, key, text);
        return true;
    });
    return written ? value : nullptr;
}

TAVRO_API void C15_IniClose(TavroIni *handle)
{
    if (!handle || !*handle)
        return;
    // A handle that is not in the set is not deleted, but the caller's pointer is cleared either
    // way.
    if (openHandles().erase(*handle))
        delete *handle;
    *handle = nullptr;
}
