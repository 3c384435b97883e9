#include "core/version/info.h"

#include <algorithm>

namespace tavro::core {

namespace {

constexpr size_t kHeader = 6;  // length, value length, type
constexpr uint16_t kTypeText = 1;
constexpr std::u16string_view kRootKey = u"VS_VERSION_INFO";

constexpr size_t align4(size_t offset) { return (offset + 3) & ~size_t{3}; }

uint16_t le16(const uint8_t *p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t le32(const uint8_t *p) { return le16(p) | uint32_t{le16(p + 2)} << 16; }

char16_t foldAscii(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool sameKey(std::u16string_view a, std::u16string_view b)
{
    return std::ranges::equal(a, b, [](char16_t x, char16_t y) { return foldAscii(x) == foldAscii(y); });
}

}  // namespace

// One block: [start, end) holds its header, key, value and children.
struct VersionInfo::Block {
    size_t end;
    std::u16string key;
    size_t valueStart;
    size_t valueSize;  // bytes
    size_t childrenStart;
};

VersionInfo::VersionInfo(std::vector<uint8_t> block) : data_(std::move(block)) {}

uint16_t VersionInfo::unit(size_t offset) const { return le16(data_.data() + offset); }

// The block at `offset`, which must lie within `limit`.
std::optional<VersionInfo::Block> VersionInfo::parse(size_t offset, size_t limit) const
{
    if (offset > limit || limit - offset < kHeader)
        return std::nullopt;
    size_t length = unit(offset);
    if (length < kHeader || length > limit - offset)
        return std::nullopt;
    Block block{offset + length, {}, 0, 0, 0};

    size_t at = offset + kHeader;
    for (;; at += 2) {
        if (block.end - at < 2)
            return std::nullopt;  // the key has no terminating zero
        char16_t c = unit(at);
        if (c == 0)
            break;
        block.key.push_back(c);
    }
    // Values are stored as text (counted in characters) or binary (in bytes);
    // a count that runs past the block is cut at its end.
    block.valueStart = std::min(align4(at + 2), block.end);
    size_t declared = unit(offset + 2) * size_t{unit(offset + 4) == kTypeText ? 2u : 1u};
    block.valueSize = std::min(declared, block.end - block.valueStart);
    block.childrenStart = std::min(align4(block.valueStart + block.valueSize), block.end);
    return block;
}

std::optional<VersionInfo::Block> VersionInfo::find(std::u16string_view path) const
{
    auto block = parse(0, data_.size());
    if (!block || !sameKey(block->key, kRootKey))
        return std::nullopt;
    while (!path.empty()) {
        if (path.front() == u'\\') {
            path.remove_prefix(1);
            continue;
        }
        std::u16string_view key = path.substr(0, path.find(u'\\'));
        path.remove_prefix(key.size());
        std::optional<Block> match;
        for (size_t at = block->childrenStart; !match;) {
            auto child = parse(at, block->end);
            if (!child)
                return std::nullopt;
            if (sameKey(child->key, key))
                match = std::move(child);
            else
                at = align4(child->end);
        }
        block = std::move(match);
    }
    return block;
}

std::optional<std::span<const uint8_t>> VersionInfo::value(std::u16string_view path) const
{
    auto block = find(path);
    if (!block)
        return std::nullopt;
    return std::span<const uint8_t>(data_).subspan(block->valueStart, block->valueSize);
}

std::optional<std::u16string> VersionInfo::text(std::u16string_view path) const
{
    // A block that declares no value (a string table) has no text; of one
    // that does, the declared size is not always right, but its zero is.
    auto block = find(path);
    if (!block || block->valueSize == 0)
        return std::nullopt;
    std::u16string text;
    for (size_t at = block->valueStart; block->end - at >= 2 && unit(at) != 0; at += 2)
        text.push_back(static_cast<char16_t>(unit(at)));
    return text;
}

std::optional<FixedFileInfo> VersionInfo::fixedInfo() const
{
    auto root = value(u"\\");
    FixedFileInfo info{};
    if (!root || root->size() < info.size() * 4)
        return std::nullopt;
    for (size_t i = 0; i < info.size(); ++i)
        info[i] = le32(root->data() + i * 4);
    return info;
}

std::optional<uint32_t> VersionInfo::firstTranslation() const
{
    auto table = value(u"\\VarFileInfo\\Translation");
    if (!table || table->size() < 4)
        return std::nullopt;
    return le32(table->data());
}

}  // namespace tavro::core
