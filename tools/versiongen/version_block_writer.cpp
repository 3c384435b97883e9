/*
 * Serialises VersionBlockFields into a tree of nodes written little-endian. Each node is written
 * as a 16-bit total length, a 16-bit value length, a 16-bit type, a NUL-terminated UTF-16 key,
 * padding, the value, and then its children. buildVersionBlock builds the root from the fixed
 * numeric fields, adds the string table under StringFileInfo and, when asked, a Translation pair
 * under VarFileInfo. emit writes the tree recursively and fills in each length afterwards.
 * utf8ToUtf16 converts keys and values and throws on malformed input.
 */
#include "version_block_writer.h"

#include <cstdio>
#include <stdexcept>

namespace tavro::versiongen {

namespace {

constexpr uint32_t kSignature = 0xFEEF04BD;
constexpr uint32_t kStructVersion = 0x00010000;
constexpr uint32_t kFlagsMask = 0x3F;
constexpr uint16_t kTypeBinary = 0;
constexpr uint16_t kTypeText = 1;

// One block of the tree: header, key, value, children.
struct Node {
    std::u16string key;
    uint16_t type = kTypeText;
    uint16_t valueLength = 0;  // in bytes for binary values, in characters for text
    std::vector<uint8_t> value;
    std::vector<Node> children;
};

// Low byte first; put32 builds on this, so 0x12345678 becomes 78 56 34 12.
void put16(std::vector<uint8_t> &out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t> &out, uint32_t v)
{
    put16(out, static_cast<uint16_t>(v));
    put16(out, static_cast<uint16_t>(v >> 16));
}

// The terminator is always written, so "ab" takes six bytes.
void putText(std::vector<uint8_t> &out, std::u16string_view text)
{
    for (char16_t c : text)
        put16(out, c);
    put16(out, 0);
}

// Every block starts on a 32-bit boundary of the whole block.
void pad(std::vector<uint8_t> &out)
{
    while (out.size() % 4 != 0)
        out.push_back(0);
}

// Starting from offset 0 of the root, the key "Translation" (11 characters plus NUL, 24 bytes)
// follows the 6-byte header; padding brings it to 32 bytes, and the 4-byte value makes the length
// 36.
void emit(std::vector<uint8_t> &out, const Node &node)
{
    size_t start = out.size();
    put16(out, 0);  // length, filled in below
    put16(out, node.valueLength);
    put16(out, node.type);
    putText(out, node.key);
    pad(out);
    out.insert(out.end(), node.value.begin(), node.value.end());
    for (const Node &child : node.children) {
        pad(out);
        emit(out, child);
    }
    // The length covers the whole subtree, including the padding between children, so nested
    // lengths must each fit in the 16-bit field.
    size_t length = out.size() - start;
    if (length > 0xFFFF)
        throw std::invalid_argument("version block longer than 65535 bytes");
    out[start] = static_cast<uint8_t>(length);
    out[start + 1] = static_cast<uint8_t>(length >> 8);
}

uint32_t high(const std::array<uint16_t, 4> &v) { return uint32_t{v[0]} << 16 | v[1]; }
uint32_t low(const std::array<uint16_t, 4> &v) { return uint32_t{v[2]} << 16 | v[3]; }

Node fixedInfoRoot(const VersionBlockFields &f)
{
    // The value length of 52 is the 13 32-bit fields written below.
    Node root{u"VS_VERSION_INFO", kTypeBinary, 52, {}, {}};
    for (uint32_t field : {kSignature, kStructVersion, high(f.fileVersion), low(f.fileVersion),
                           high(f.productVersion), low(f.productVersion), kFlagsMask, f.fileFlags,
                           f.fileOs, f.fileType, f.fileSubtype, static_cast<uint32_t>(f.fileDate >> 32),
                           static_cast<uint32_t>(f.fileDate)})
        put32(root.value, field);
    return root;
}

Node stringEntry(const std::string &name, const std::string &value)
{
    std::u16string text = utf8ToUtf16(value);
    // The stored length counts the NUL as well, so text.size() + 1 must still fit in 16 bits.
    if (text.size() >= 0xFFFF)
        throw std::invalid_argument("version string too long: " + name);
    Node entry{utf8ToUtf16(name), kTypeText, static_cast<uint16_t>(text.size() + 1), {}, {}};
    putText(entry.value, text);
    return entry;
}

std::u16string tableKey(uint16_t language, uint16_t codePage)
{
    char key[9];
    // The key holds four hex digits each for language and code page plus the NUL; language 0x1A
    // with code page 0x3 gives "001A0003".
    std::snprintf(key, sizeof key, "%04X%04X", language, codePage);
    return utf8ToUtf16(key);
}

}  // namespace

std::u16string utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    size_t i = 0;
    auto fail = [] { throw std::invalid_argument("text is not valid UTF-8"); };
    while (i < text.size()) {
        auto byte = static_cast<uint8_t>(text[i]);
        // A continuation byte (0x80 to 0xBF) as a lead byte gives -1. The size check rejects a
        // sequence cut off at the end of the text.
        int extra = byte < 0x80 ? 0 : byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : -1;
        if (extra < 0 || byte > 0xF4 || text.size() - i <= static_cast<size_t>(extra))
            fail();
        // The lead byte keeps 5, 4 or 3 bits for 1, 2 or 3 extra bytes; C3 A9 becomes 0x03 << 6 |
        // 0x29 = 0xE9.
        char32_t code = extra == 0 ? byte : byte & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<uint8_t>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                fail();
            code = code << 6 | (next & 0x3F);
        }
        // Overlong forms such as C0 80 decode below their minimum and are rejected, as are
        // surrogate code points.
        static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            fail();
        // U+1F600 minus 0x10000 is 0xF600, which becomes the pair 0xD83D, 0xDE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::vector<uint8_t> buildVersionBlock(const VersionBlockFields &fields)
{
    Node table{tableKey(fields.language, fields.codePage), kTypeText, 0, {}, {}};
    for (const auto &[name, value] : fields.strings)
        table.children.push_back(stringEntry(name, value));

    Node root = fixedInfoRoot(fields);
    // StringFileInfo is added even when there are no strings, and then holds an empty table.
    root.children.push_back(Node{u"StringFileInfo", kTypeText, 0, {}, {table}});
    if (fields.withTranslation) {
        Node translation{u"Translation", kTypeBinary, 4, {}, {}};
        put16(translation.value, fields.language);
        put16(translation.value, fields.codePage);
        root.children.push_back(Node{u"VarFileInfo", kTypeText, 0, {}, {translation}});
    }

    std::vector<uint8_t> out;
    emit(out, root);
    return out;
}

}  // namespace tavro::versiongen
