// The code page <-> UTF-8 boundary: a table per single-byte code page, built
// once through iconv, so a conversion is a lookup per character.
#include "platform/system_text.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <memory>
#include <unordered_map>

namespace tavro::platform {

namespace {

constexpr char kEscape = '?';
constexpr const char *kDefaultEncoding = "CP1250";

// One code page. Tables are never freed: they are few (one per code page a
// program ever chose) and a conversion on another thread may still read the
// one that was current when it began. The list keeps them reachable.
struct Table {
    char name[24] = {};
    bool utf8 = false;
    // The UTF-8 form of each byte 0x80..0xFF; empty for a byte that stands
    // for no character alone.
    std::array<std::string, 128> upper;
    // The byte of each code point the code page holds above ASCII.
    std::unordered_map<char32_t, unsigned char> byteOf;
    const Table *next = nullptr;
};

std::atomic<const Table *> current{nullptr};
std::atomic<const Table *> built{nullptr};

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

int hexValue(char c)
{
    return c <= '9' ? c - '0' : c - 'A' + 10;
}

// Whether `text` at `at` holds an escape: '?' and two upper-case hex digits.
bool escapeAt(std::string_view text, std::size_t at)
{
    return text[at] == kEscape && at + 2 < text.size() && isHex(text[at + 1]) && isHex(text[at + 2]);
}

void appendEscape(std::string &out, unsigned char byte)
{
    constexpr const char *kDigits = "0123456789ABCDEF";
    out += kEscape;
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
}

// The code point of the UTF-8 character at `at` and its length; length 0
// when the bytes there are no well-formed character (RFC 3629: no overlong
// forms, no surrogates, nothing above U+10FFFF).
std::pair<char32_t, std::size_t> decodeUtf8(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || at + length > text.size())
        return {0, 0};
    char32_t code = lead & (0x3F >> (length - 1));
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return {0, 0};
        code = (code << 6) | (byte(i) & 0x3F);
    }
    const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {0, 0};
    return {code, length};
}

const Table *buildTable(const char *encoding)
{
    auto table = std::make_unique<Table>();
    std::snprintf(table->name, sizeof table->name, "%s", encoding);
    if (std::strcmp(encoding, "UTF-8") == 0) {
        table->utf8 = true;
        return table.release();
    }
    iconv_t cd = iconv_open("UTF-8", encoding);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return nullptr;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        char in = static_cast<char>(byte);
        char out[8];
        char *inp = &in, *outp = out;
        std::size_t inLeft = 1, outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<std::size_t>(-1))
            continue;
        std::string utf8(out, static_cast<std::size_t>(outp - out));
        auto [code, length] = decodeUtf8(utf8, 0);
        if (length != utf8.size() || code < 0x80)
            continue;
        table->upper[byte - 0x80] = utf8;
        table->byteOf.emplace(code, static_cast<unsigned char>(byte));
    }
    iconv_close(cd);
    return table.release();
}

// The table of `encoding`, built on first use and kept.
const Table *tableOf(const char *encoding)
{
    for (const Table *t = built.load(std::memory_order_acquire); t; t = t->next)
        if (std::strcmp(t->name, encoding) == 0)
            return t;
    Table *table = const_cast<Table *>(buildTable(encoding));
    if (!table)
        return nullptr;
    table->next = built.load(std::memory_order_relaxed);
    while (!built.compare_exchange_weak(table->next, table, std::memory_order_acq_rel))
        ;
    return table;
}

const Table &currentTable()
{
    const Table *table = current.load(std::memory_order_acquire);
    if (!table) {
        table = tableOf(kDefaultEncoding);
        current.store(table, std::memory_order_release);
    }
    return *table;
}

// Whether `text` passes the boundary unchanged both ways: plain ASCII
// without an escape.
bool sameOnSystem(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80 || c == kEscape)
            return false;
    return true;
}

}  // namespace

bool setSystemTextEncoding(const char *encoding)
{
    const Table *table = encoding ? tableOf(encoding) : nullptr;
    if (!table)
        return false;
    current.store(table, std::memory_order_release);
    return true;
}

std::string toSystem(std::string_view text)
{
    if (sameOnSystem(text))
        return std::string(text);
    const Table &table = currentTable();
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (escapeAt(text, i)) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else if (c < 0x80 || table.utf8 || table.upper[c - 0x80].empty()) {
            out += static_cast<char>(c);
        } else {
            out += table.upper[c - 0x80];
        }
    }
    return out;
}

std::string fromSystem(std::string_view text)
{
    if (sameOnSystem(text))
        return std::string(text);
    const Table &table = currentTable();
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (escapeAt(text, i))
                appendEscape(out, static_cast<unsigned char>(kEscape));
            else
                out += static_cast<char>(c);
            ++i;
            continue;
        }
        auto [code, length] = decodeUtf8(text, i);
        if (length == 0) {
            appendEscape(out, c);
            ++i;
            continue;
        }
        if (table.utf8) {
            out.append(text.substr(i, length));
        } else if (auto found = table.byteOf.find(code); found != table.byteOf.end()) {
            out += static_cast<char>(found->second);
        } else {
            for (std::size_t k = 0; k < length; ++k)
                appendEscape(out, static_cast<unsigned char>(text[i + k]));
        }
        i += length;
    }
    return out;
}

onSystem::onSystem(const std::string &text) : text_(text.c_str())
{
    if (!sameOnSystem(text)) {
        converted_ = toSystem(text);
        text_ = converted_.c_str();
    }
}

std::optional<std::string> environmentValue(const char *name)
{
    const char *value = std::getenv(name);
    if (!value)
        return std::nullopt;
    return fromSystem(value);
}

}  // namespace tavro::platform
