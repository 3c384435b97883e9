// Windows shell link files (.lnk) copied to this system: their texts only.
//
// Layout: a 76-byte header (size, class id, flags, ..., icon index), an
// optional item list (2-byte size), an optional link information block
// (4-byte size, with offsets to the local base path, the network part and
// the common path suffix, in 8-bit or, in newer blocks, UTF-16 form), then
// the counted strings named by the flags: description, relative path,
// working folder, arguments, icon location. Every size and offset is checked
// against the file before it is used.
#include "workplace/shell/shortcut_texts.h"

#include "core/text/codepage.h"

#include <cstdint>
#include <cstring>

namespace tavro::shell {

namespace {

constexpr uint32_t kHeaderSize = 0x4C;
constexpr unsigned char kLinkClass[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                          0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

enum LinkFlags : uint32_t {
    kHasItemList = 0x1,
    kHasLinkInfo = 0x2,
    kHasName = 0x4,
    kHasRelativePath = 0x8,
    kHasWorkingFolder = 0x10,
    kHasArguments = 0x20,
    kHasIconLocation = 0x40,
    kIsUnicode = 0x80,
};

// The longest counted string kept; longer ones are cut (the results hold 260).
constexpr std::size_t kMaxKept = 1024;

class Bytes {
public:
    explicit Bytes(std::string_view bytes) : bytes_(bytes) {}

    std::size_t size() const { return bytes_.size(); }
    bool has(std::size_t offset, std::size_t count) const
    {
        return offset <= bytes_.size() && count <= bytes_.size() - offset;
    }
    uint32_t u16(std::size_t at) const
    {
        return uint8_t(bytes_[at]) | uint32_t(uint8_t(bytes_[at + 1])) << 8;
    }
    uint32_t u32(std::size_t at) const { return u16(at) | u16(at + 2) << 16; }

    // The zero-terminated 8-bit text at `at`, within [at, end).
    std::optional<std::string> narrow(std::size_t at, std::size_t end) const
    {
        if (at >= end || end > bytes_.size())
            return std::nullopt;
        std::string_view rest = bytes_.substr(at, end - at);
        std::size_t zero = rest.find('\0');
        if (zero == std::string_view::npos)
            return std::nullopt;
        return std::string(rest.substr(0, std::min(zero, kMaxKept)));
    }

    // The zero-terminated UTF-16 text at `at`, within [at, end), in the library's code page.
    std::optional<std::string> wide(std::size_t at, std::size_t end) const
    {
        if (at >= end || end > bytes_.size())
            return std::nullopt;
        std::u16string text;
        for (std::size_t i = at; i + 1 < end; i += 2) {
            char16_t c = char16_t(u16(i));
            if (c == 0)
                return core::fromUtf16(text.substr(0, kMaxKept));
            text += c;
        }
        return std::nullopt;
    }

private:
    std::string_view bytes_;
};

// The target from the link information block at `at`: the network name with
// the common path suffix when the block has one, else the local base path
// with the suffix.
std::optional<std::string> linkInfoTarget(const Bytes &b, std::size_t at, std::size_t size)
{
    if (size < 0x1C || !b.has(at, size))
        return std::nullopt;
    const std::size_t end = at + size;
    const uint32_t headerSize = b.u32(at + 4);
    const uint32_t flags = b.u32(at + 8);
    if (headerSize < 0x1C || headerSize > size)
        return std::nullopt;
    const bool unicodeOffsets = headerSize >= 0x24;
    auto text = [&](uint32_t narrowOffset, std::size_t wideField) -> std::optional<std::string> {
        if (unicodeOffsets) {
            uint32_t wideOffset = b.u32(at + wideField);
            if (wideOffset != 0)
                return b.wide(at + wideOffset, end);
        }
        return b.narrow(at + narrowOffset, end);
    };
    std::string suffix = text(b.u32(at + 0x18), 0x20).value_or("");

    if (flags & 0x2) {  // network part
        const uint32_t network = b.u32(at + 0x14);
        if (network >= 0x14 && b.has(at + network, 0x14) && at + network < end) {
            const std::size_t n = at + network;
            const uint32_t nSize = b.u32(n);
            if (nSize >= 0x14 && nSize <= end - n) {
                const std::size_t nEnd = n + nSize;
                const uint32_t nameOffset = b.u32(n + 8);
                std::optional<std::string> name;
                if (nameOffset > 0x14 && nSize >= 0x1C && b.u32(n + 0x14) != 0)
                    name = b.wide(n + b.u32(n + 0x14), nEnd);
                if (!name)
                    name = b.narrow(n + nameOffset, nEnd);
                if (name && !name->empty()) {
                    if (!suffix.empty() && name->back() != '\\')
                        *name += '\\';
                    return *name + suffix;
                }
            }
        }
    }
    if (flags & 0x1) {  // local base path
        std::optional<std::string> base = text(b.u32(at + 0x10), 0x1C);
        if (base)
            return *base + suffix;
    }
    return std::nullopt;
}

}  // namespace

bool looksLikeWindowsLink(std::string_view bytes)
{
    return bytes.size() >= 20 && Bytes(bytes).u32(0) == kHeaderSize &&
           std::memcmp(bytes.data() + 4, kLinkClass, sizeof kLinkClass) == 0;
}

std::optional<ShortcutTexts> readWindowsLink(std::string_view bytes)
{
    Bytes b(bytes);
    if (!looksLikeWindowsLink(bytes) || !b.has(0, kHeaderSize))
        return std::nullopt;
    const uint32_t flags = b.u32(0x14);
    ShortcutTexts texts;
    texts.iconIndex = int32_t(b.u32(0x38));
    std::size_t at = kHeaderSize;

    if (flags & kHasItemList) {
        if (!b.has(at, 2))
            return std::nullopt;
        at += 2 + b.u16(at);
        if (at > b.size())
            return std::nullopt;
    }
    if (flags & kHasLinkInfo) {
        if (!b.has(at, 4))
            return std::nullopt;
        const uint32_t size = b.u32(at);
        if (size < 4 || !b.has(at, size))
            return std::nullopt;
        if (std::optional<std::string> target = linkInfoTarget(b, at, size))
            texts.target = *target;
        at += size;
    }

    // The counted strings, in this order, each when its flag is set.
    std::string relativePath;
    const std::pair<uint32_t, std::string *> strings[] = {
        {kHasName, &texts.description},          {kHasRelativePath, &relativePath},
        {kHasWorkingFolder, &texts.workingFolder}, {kHasArguments, &texts.arguments},
        {kHasIconLocation, &texts.iconFile},
    };
    const std::size_t unit = (flags & kIsUnicode) ? 2 : 1;
    for (const auto &[flag, text] : strings) {
        if (!(flags & flag))
            continue;
        if (!b.has(at, 2))
            return std::nullopt;
        const std::size_t count = b.u16(at);
        at += 2;
        if (!b.has(at, count * unit))
            return std::nullopt;
        const std::size_t kept = std::min(count, kMaxKept);
        if (unit == 2) {
            std::u16string wide;
            for (std::size_t i = 0; i < kept; ++i)
                wide += char16_t(b.u16(at + 2 * i));
            *text = core::fromUtf16(wide);
        } else {
            *text = std::string(bytes.substr(at, kept));
        }
        at += count * unit;
    }
    if (texts.target.empty())
        texts.target = relativePath;
    return texts;
}

}  // namespace tavro::shell
