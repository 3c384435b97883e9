// Module C00: opening documents, folders and e-mail with the desktop's
// programs (xdg-open).
#include "tavrolib/c00_system.h"

#include "core/text/ansi.h"
#include "core/text/codepage.h"
#include "core/files/path_text.h"
#include "core/system/tool.h"
#include "core/text/percent.h"
#include "platform/file_status.h"
#include "platform/system_text.h"

#include <chrono>

using namespace tavro;

namespace {

constexpr auto kOpenWait = std::chrono::seconds(10);

// Whether `target` is an address such as "https://..." or "mailto:..."
// rather than a path (a drive "X:" is no scheme).
bool isAddress(std::string_view target)
{
    std::size_t colon = target.find(':');
    if (colon == std::string_view::npos || colon < 2)
        return false;
    for (std::size_t i = 0; i < colon; ++i) {
        char c = target[i];
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')))
            return false;
    }
    return true;
}

// The desktop accepted it when xdg-open ended well or still runs.
bool open(const std::string &target)
{
    tools::ToolRun run = tools::runTool({"xdg-open", target}, kOpenWait);
    return run == tools::ToolRun::Done || run == tools::ToolRun::Running;
}

// `text` (the library's code page) in UTF-8, character for character: an
// address is text, not a name, so no "?XX" in it stands for an escaped byte.
std::string utf8Of(std::string_view text)
{
    std::u16string wide = core::toUtf16(text);
    std::string out(wide.size() * 3 + 1, '\0');
    out.resize(core::utf16ToUtf8(wide, out.data(), out.size()));
    return out;
}

// An address as the word handed to the desktop: the platform writes the
// words of a started program in UTF-8 by the name rule, which this keeps
// from reading a "?" of the address as an escape.
std::string addressWord(std::string_view address)
{
    return platform::fromSystem(utf8Of(address));
}

// Whether a byte may stand for itself in a mailto: address: the unreserved
// characters and the delimiters "!$'()*+,;:@", which the address syntax does
// not use to part its fields (RFC 6068 qchar).
bool plainInMailto(unsigned char c)
{
    return text::isUnreservedInUri(c) ||
           (c != '\0' && std::string_view("!$'()*+,;:@").find(static_cast<char>(c)) != std::string_view::npos);
}

// Every other byte as "%XX": control characters, blanks and bytes of 128 and
// above, and the characters that would end a value ("&", "#"), start the
// fields ("?"), read as an escape ("%") or otherwise not be taken literally.
std::string mailtoEscaped(std::string_view value)
{
    return text::percentEncoded(value, plainInMailto);
}

}  // namespace

TavroBool C00_RunDocument(const char *file)
{
    std::string_view target = text::view(file);
    if (target.empty())
        return 0;
    return open(isAddress(target) ? addressWord(target) : paths::localPath(target));
}

TavroBool C00_ExploreFolder(const char *folder, TavroBool)
{
    std::string_view text = text::view(folder);
    std::string path = paths::localPath(text);
    if (text.empty() || !platform::fileStatus(path).isFolder())
        return 0;
    return open(path);
}

TavroBool C00_SendEMail(const char *to, const char *subject, const char *cc, const char *bcc, const char *body)
{
    // The values are percent-encoded in UTF-8, as mail programs read them.
    std::string address = "mailto:" + mailtoEscaped(utf8Of(text::view(to)));
    struct Part {
        const char *name;
        const char *value;
    } parts[] = {{"Subject=", subject}, {"Cc=", cc}, {"Bcc=", bcc}, {"Body=", body}};
    char mark = '?';
    for (const Part &part : parts) {
        if (text::view(part.value).empty())
            continue;
        address += mark;
        address += part.name;
        address += mailtoEscaped(utf8Of(text::view(part.value)));
        mark = '&';
    }
    return open(addressWord(address));
}
