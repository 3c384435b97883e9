// Module C11: the texts of Windows .lnk files copied to this system, and
// truncated or hostile ones.
#include "support/temp_root.h"
#include "tavrolib/c11_shell.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using tavro::test::TempRoot;

// Builds a shell link file as Windows writes one.
class LinkFile {
public:
    // These are bit flags that choose which optional parts flagsAndStrings writes and whether its
    // strings are UTF-16.
    enum : uint32_t {
        kItemList = 0x1, kLinkInfo = 0x2, kName = 0x4, kRelativePath = 0x8, kWorkingFolder = 0x10,
        kArguments = 0x20, kIconLocation = 0x40, kUnicode = 0x80
    };

    // This writes a 32-bit size word, a fixed 16-byte block and the flags at offset 0x14. An icon
    // index follows at 0x38, with zeros up to 0x4C. Then come the item list, the link information
    // and the strings, each only if its flag is set. The strings always appear in the order name,
    // relative path, working folder, arguments, icon location, and the data ends with a zero
    // 32-bit word.
    std::string flagsAndStrings(uint32_t flags, const std::string &linkInfo)
    {
        std::string out;
        put32(out, 0x4C);
        out += std::string("\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", 16);
        put32(out, flags);
        // This pads with zeros up to the fixed offset, so the icon index lands at 0x38 whatever
        // was written before it.
        out += std::string(0x38 - out.size(), '\0');
        put32(out, 7);  // icon index
        out += std::string(0x4C - out.size(), '\0');
        if (flags & kItemList) {
            put16(out, 6);
            // This is a six-byte item list, preceded by its 16-bit size of 6.
            out += std::string("\x04\x00\xAB\xCD\x00\x00", 6);
        }
        if (flags & kLinkInfo)
            out += linkInfo;
        const std::pair<uint32_t, std::string> strings[] = {
            {kName, "Popis \xE8"}, {kRelativePath, "..\\rel\\app.exe"}, {kWorkingFolder, "C:\\Work"},
            {kArguments, "/a \"b c\""}, {kIconLocation, "C:\\App\\app.ico"}};
        for (const auto &[flag, text] : strings) {
            if (!(flags & flag))
                continue;
            // The 16-bit count is of characters, not bytes; with kUnicode each character takes two
            // bytes.
            put16(out, uint32_t(text.size()));
            for (char c : text) {
                if (flags & kUnicode)
                    put16(out, c == '\xE8' ? 0x10D : uint8_t(c));  // č
                else
                    out += c;
            }
        }
        put32(out, 0);  // the end of the extra data
        return out;
    }

    // A link information block with a local base path and a common suffix,
    // and a network part when `netName` is given; with `unicode`, the newer
    // header that adds UTF-16 forms of the two paths.
    static std::string linkInfo(const std::string &base, const std::string &suffix,
                                const std::string &netName = "", bool unicode = false)
    {
        // The newer header is 8 bytes longer, because it holds the two extra offsets written at
        // the end of the header.
        const uint32_t headerSize = unicode ? 0x24 : 0x1C;
        std::string network;
        if (!netName.empty()) {
            // The network block's size covers its 0x14-byte header, the name and the name's NUL.
            put32(network, 0x14 + uint32_t(netName.size()) + 1);
            put32(network, 0);
            put32(network, 0x14);  // the name's offset
            put32(network, 0);
            put32(network, 0);
            network += netName + '\0';
        }
        std::string body = base + '\0';
        const uint32_t baseOffset = headerSize;
        // An offset of 0 marks the network part as absent; this goes with the flags value 1 rather
        // than 3 below.
        const uint32_t networkOffset = netName.empty() ? 0 : baseOffset + uint32_t(body.size());
        body += network;
        const uint32_t suffixOffset = headerSize + uint32_t(body.size());
        body += suffix + '\0';
        uint32_t wideBase = 0, wideSuffix = 0;
        if (unicode) {
            wideBase = headerSize + uint32_t(body.size());
            // Iterating a string literal includes its NUL, so the wide base path ends in a 16-bit
            // zero. The suffix loop does not include one, hence the put16(0) after it.
            for (char c : "W:\\wide")
                put16(body, uint8_t(c));
            wideSuffix = headerSize + uint32_t(body.size());
            for (char c : suffix)
                put16(body, uint8_t(c));
            put16(body, 0);
        }
        std::string out;
        put32(out, headerSize + uint32_t(body.size()));
        put32(out, headerSize);
        put32(out, netName.empty() ? 1 : 3);
        put32(out, 0);  // volume id, not read
        put32(out, baseOffset);
        put32(out, networkOffset);
        put32(out, suffixOffset);
        if (unicode) {
            put32(out, wideBase);
            put32(out, wideSuffix);
        }
        return out + body;
    }

    // Values are written little-endian, low byte first, as the reader expects.
    static void put16(std::string &out, uint32_t v)
    {
        out += char(v & 0xFF);
        out += char(v >> 8 & 0xFF);
    }
    static void put32(std::string &out, uint32_t v)
    {
        put16(out, v & 0xFFFF);
        put16(out, v >> 16);
    }
};

class WindowsLinkTest : public ::testing::Test {
protected:
    std::string read(const std::string &bytes, int kind)
    {
        // The file is truncated on each call, so every read sees only these bytes.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        return C11_GetShortcutStrings(file.c_str(), kind);
    }
    TempRoot root;
    // This relies on `root` being declared above, so that it is built before this initialiser
    // runs.
    std::string file = root.path() + "/App.lnk";
};

constexpr uint32_t kAllStrings = LinkFile::kName | LinkFile::kRelativePath |
                                 LinkFile::kWorkingFolder | LinkFile::kArguments |
                                 LinkFile::kIconLocation;

TEST_F(WindowsLinkTest, TheTextsOfALinkFile)
{
    LinkFile link;
    struct Case {
        const char *what;
        uint32_t flags;
        std::string info;
        const char *target;
    };
    // The network name and suffix are joined with a '\'. The UTF-16 base and suffix are joined as
    // they stand, giving "W:\wideapp.exe". Without link information, the relative path becomes the
    // target.
    const Case cases[] = {
        {"local path, 8-bit strings", LinkFile::kItemList | LinkFile::kLinkInfo | kAllStrings,
         LinkFile::linkInfo("C:\\App\\", "app.exe"), "C:\\App\\app.exe"},
        {"local path, UTF-16 strings",
         LinkFile::kLinkInfo | kAllStrings | LinkFile::kUnicode,
         LinkFile::linkInfo("C:\\App\\", "app.exe"), "C:\\App\\app.exe"},
        {"the network name comes first", LinkFile::kLinkInfo | kAllStrings,
         LinkFile::linkInfo("Z:\\", "app.exe", "\\\\server\\share"), "\\\\server\\share\\app.exe"},
        {"the UTF-16 paths of a newer block", LinkFile::kLinkInfo | kAllStrings,
         LinkFile::linkInfo("C:\\App\\", "app.exe", "", true), "W:\\wideapp.exe"},
        {"no link information: the relative path", LinkFile::kItemList | kAllStrings, "",
         "..\\rel\\app.exe"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = link.flagsAndStrings(c.flags, c.info);
        EXPECT_EQ(read(bytes, C11_SHORTCUT_TARGET), c.target);
        EXPECT_EQ(read(bytes, C11_SHORTCUT_WORKING_FOLDER), "C:\\Work");
        EXPECT_EQ(read(bytes, C11_SHORTCUT_DESCRIPTION), "Popis \xE8");
        EXPECT_EQ(read(bytes, C11_SHORTCUT_ICON_FILE), "C:\\App\\app.ico");
        EXPECT_EQ(read(bytes, C11_SHORTCUT_ARGUMENTS), "/a \"b c\"");
    }
    // Strings the flags do not name are empty.
    const std::string bare = link.flagsAndStrings(LinkFile::kArguments, "");
    EXPECT_EQ(read(bare, C11_SHORTCUT_TARGET), "");
    EXPECT_EQ(read(bare, C11_SHORTCUT_DESCRIPTION), "");
    EXPECT_EQ(read(bare, C11_SHORTCUT_ARGUMENTS), "/a \"b c\"");
}

TEST_F(WindowsLinkTest, TruncatedFilesGiveTheEmptyTextOrWhatTheyHold)
{
    LinkFile link;
    const std::string whole = link.flagsAndStrings(
        LinkFile::kItemList | LinkFile::kLinkInfo | kAllStrings | LinkFile::kUnicode,
        LinkFile::linkInfo("C:\\App\\", "app.exe", "\\\\server\\share", true));
    // Every cut before the last string's end loses the strings: the file is refused.
    for (std::size_t size = 0; size + 4 < whole.size(); ++size) {
        const std::string cut = whole.substr(0, size);
        EXPECT_EQ(read(cut, C11_SHORTCUT_ARGUMENTS), "") << size;
        EXPECT_EQ(read(cut, C11_SHORTCUT_TARGET), "") << size;
    }
    // Dropping only the final 4-byte end word still gives a full read. The network name wins over
    // the UTF-16 paths here.
    EXPECT_EQ(read(whole.substr(0, whole.size() - 4), C11_SHORTCUT_TARGET),
              "\\\\server\\share\\app.exe");
}

TEST_F(WindowsLinkTest, HostileSizesAndOffsetsAreRefused)
{
    LinkFile link;
    const std::string info = LinkFile::linkInfo("C:\\App\\", "app.exe", "\\\\server\\share", true);
    // `good` has no item list, so the link information starts at 0x4C. Its words sit at +0 (size),
    // +4 (header size), +0x10, +0x14 and +0x18 (base, network and suffix offsets), and +0x1C and
    // +0x20 (the UTF-16 offsets).
    const std::string good = link.flagsAndStrings(LinkFile::kLinkInfo | kAllStrings, info);
    auto patched = [&](std::size_t at, uint32_t value) {
        std::string bytes = good;
        std::string word;
        LinkFile::put32(word, value);
        bytes.replace(at, 4, word);
        return bytes;
    };
    const std::size_t infoAt = 0x4C;
    struct Case {
        const char *what;
        std::string bytes;
        const char *target, *arguments;
    };
    // A bad block size or string count refuses the whole file. A bad header size or all-bad
    // offsets fall back to the relative path. A bad single offset drops only that path, so the
    // target comes from the next part that can still be read.
    const Case cases[] = {
        {"link information larger than the file", patched(infoAt, 0x7FFFFFF0), "", ""},
        {"link information smaller than its header", patched(infoAt, 8), "", nullptr},
        {"a header size past the block", patched(infoAt + 4, 0x1000), "..\\rel\\app.exe",
         "/a \"b c\""},
        {"a base path offset past the file", patched(infoAt + 0x1C, 0xFFFFFFF0),
         "\\\\server\\share\\app.exe", "/a \"b c\""},
        {"a network offset past the block", patched(infoAt + 0x14, 0xFFFFFF00), "W:\\wideapp.exe",
         "/a \"b c\""},
        {"all offsets at the block's end", [&] {
             std::string b = good;
             for (std::size_t at : {0x10, 0x14, 0x18, 0x1C, 0x20}) {
                 std::string word;
                 LinkFile::put32(word, uint32_t(info.size()));
                 b.replace(infoAt + at, 4, word);
             }
             return b;
         }(), "..\\rel\\app.exe", "/a \"b c\""},
        {"a string count past the file",
         [&] {
             std::string b = good;
             // This sets the first string's 16-bit count, placed just after the link information,
             // to 0xFFFF.
             b[infoAt + info.size()] = '\xFF';
             b[infoAt + info.size() + 1] = '\xFF';
             return b;
         }(),
         "", ""},
        {"an item list past the file",
         link.flagsAndStrings(LinkFile::kItemList, "").substr(0, 0x4C) + "\xFF\xFF", "", ""},
        {"a wrong class", [&] {
             std::string b = good;
             // This changes the first byte of the fixed 16-byte block, and the file is refused.
             b[4] = 'X';
             return b;
         }(), "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(read(c.bytes, C11_SHORTCUT_TARGET), c.target);
        if (c.arguments) {  // else the strings are read from where the block said it ends
            EXPECT_EQ(read(c.bytes, C11_SHORTCUT_ARGUMENTS), c.arguments);
        }
    }
}

}  // namespace
