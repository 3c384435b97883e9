// Module C00: versions and information texts read from version blocks.
#include "tavrolib/c00_frame.h"

#include "core/text/codepage.h"
#include "core/frame/result_buffer.h"
#include "core/version/lookup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

using namespace tavro::core;

namespace {

constexpr size_t kMaxCopied = 1024;
constexpr size_t kMaxTagValue = 1000;
constexpr size_t kMaxInfoString = 512;

// Kinds 1 to 13 select one word of the fixed information (kind 1 is index 0). 100 is the root
// block, 110 the translation table and 120 a named string.
enum Kind : int32_t { kFirstField = 1, kLastField = 13, kRoot = 100, kTranslation = 110, kString = 120 };

// "major<sep>minor" (kind 1), "release.build" (kind 2) or both joined by " / ".
std::string versionText(uint32_t high, uint32_t low, int32_t kind, const char *separator)
{
    // With words 0x00020003 and 0x00040005 and separator ".", kind 1 gives "2.3", kind 2 gives
    // "04.0005", and any other kind gives "2.3 / 04.0005".
    std::string major =
        std::to_string(high >> 16) + (separator ? separator : ".") + std::to_string(high & 0xFFFF);
    char minor[16];
    // The second half always uses '.'; the separator applies only to the first half.
    std::snprintf(minor, sizeof minor, "%02u.%04u", low >> 16, low & 0xFFFF);
    if (kind == 1)
        return major;
    if (kind == 2)
        return minor;
    return major + " / " + minor;
}

// The root block, the translation table or the string `name`, as bytes.
std::string blockValue(const VersionInfo &info, int32_t kind, const char *name)
{
    // A missing string, or a null name, reads as an empty text.
    if (kind == kString)
        return fromUtf16(versionString(info, name ? name : "").value_or(u""));
    // Any other kind gives no bytes.
    if (kind != kRoot && kind != kTranslation)
        return {};
    auto value = info.value(kind == kRoot ? u"\\" : u"\\VarFileInfo\\Translation");
    return value ? std::string(value->begin(), value->end()) : std::string();
}

}  // namespace

const char *C00_FileVersion(const char *file, int32_t kind, const char *name, uint32_t *value)
{
    static tavro::ResultBuffer<kMaxCopied> result;
    VersionInfo info = versionOfFile(file);
    uint32_t number = 0;
    std::string bytes;
    // For a field, value gets that word. The text is "1" only when kind 1 holds
    // kFixedInfoSignature, and it is empty otherwise; without fixed information the word is 0.
    if (kind >= kFirstField && kind <= kLastField) {
        if (auto fixed = info.fixedInfo()) {
            number = (*fixed)[static_cast<size_t>(kind - kFirstField)];
            if (kind == kFirstField && number == kFixedInfoSignature)
                bytes = "1";
        }
    } else {
        // Block bytes are cut to kMaxCopied, and value reports their count, since the bytes may
        // contain zeros.
        bytes = blockValue(info, kind, name).substr(0, kMaxCopied);
        number = static_cast<uint32_t>(bytes.size());
    }
    if (value)
        *value = number;
    return result.setBytes(bytes.data(), bytes.size());
}

const char *C00_FileVersionStr(const char *file, int32_t kind, uint32_t *high, uint32_t *low,
                               const char *separator)
{
    static tavro::ResultBuffer<520> result;
    // Without fixed information every word is 0, so kind 0 then gives "0.0 / 00.0000" and both
    // outputs get 0.
    auto fixed = versionOfFile(file).fixedInfo().value_or(FixedFileInfo{});
    if (high)
        *high = fixed[2];
    if (low)
        *low = fixed[3];
    return result.set(versionText(fixed[2], fixed[3], kind, separator));
}

const char *C00_TestAppTags(const char *file, int32_t, const char *tag, const char *suffix)
{
    static tavro::ResultBuffer<kMaxTagValue> result;
    // Returns null when the file's version block has no "Comments" string.
    auto comments = versionString(versionOfFile(file), "Comments");
    if (!comments)
        return nullptr;
    std::string text = fromUtf16(*comments);
    std::string open = std::string("<") + (tag ? tag : "");
    // The search is for "<" + tag + suffix. The result starts right after "<tag", so it includes
    // the suffix, and it runs to the next '>' or to the end of the text. For "x <ab:12>" with tag
    // "ab" and suffix ":", the result is ":12".
    size_t at = text.find(open + (suffix ? suffix : ""));
    if (at == std::string::npos)
        return nullptr;
    size_t from = at + open.size();
    size_t close = text.find('>', from);
    size_t length = close == std::string::npos ? std::string::npos : close - from;
    return result.set(std::string_view(text).substr(from, length));
}

char *C00_GetApplicaionInfoString(char *buffer, int32_t length, const char *extra1, const char *extra2,
                                  const char *separator)
{
    // A null buffer or a non-positive length returns the buffer unchanged.
    if (!buffer || length <= 0)
        return buffer;
    // A null file selects the running program's own version block.
    VersionInfo own = versionOfFile(nullptr);
    auto fixed = own.fixedInfo().value_or(FixedFileInfo{});
    // The text is the product name, a space and the full version, then " / extra1" and
    // "\r\nextra2" for each extra that is non-empty.
    std::string text = fromUtf16(versionString(own, "ProductName").value_or(u"")) + " " +
                       versionText(fixed[2], fixed[3], 0, separator);
    if (extra1 && *extra1)
        text += std::string(" / ") + extra1;
    if (extra2 && *extra2)
        text += std::string("\r\n") + extra2;
    // The copy is cut to the smallest of the text's size, 512 and length.
    size_t n = std::min({text.size(), kMaxInfoString, static_cast<size_t>(length)});
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return buffer;
}
