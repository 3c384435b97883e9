// The generated identifier of a patient and the header's summary text.
#include "core/frame/hooks.h"
#include "records/header/state.h"
#include "tavrolib/c03_header.h"

#include <algorithm>
#include <string>

using namespace tavro::header;

namespace {

// The mode of C03_ShowHlav that also shows the summary in the message panel.
constexpr int32_t kShowInPanel = 152584;

// Two hash units, at most 8 further units and a terminator, so 11 of the 16 are used at most.
char16_t identifier[16];
// Used by C03_ShowHlav when the caller gives no buffer; 1500 characters plus a terminator.
char summary[1501];

// The low 16 bits of the sum of i XOR text[i].
uint32_t mixed(const char16_t *text)
{
    // For example, u"AB" gives (0^65)+(1^66) = 65+67 = 132.
    uint32_t sum = 0;
    for (uint32_t i = 0; text[i]; ++i)
        sum += i ^ text[i];
    return sum & 0xFFFF;
}

void appendItem(std::string &out, int32_t item)
{
    // An item that cannot be read adds nothing.
    if (const char *text = C03_StrGetHlav(item))
        out += text;
}

}  // namespace

TAVRO_API const char16_t *C03_GiGen(void)
{
    // Without a header the result is an empty string.
    identifier[0] = 0;
    unsigned char *h = data();
    if (!h)
        return identifier;
    // Each buffer is the field's capacity plus one, as readWide requires.
    char16_t s[31], f[21], r[21];
    readWide(h, at::kSurname, 30, s);
    readWide(h, at::kFirstName, 20, f);
    readWide(h, at::kBirthNumber, 20, r);
    uint32_t a = mixed(s) & 0xFF, b = mixed(f) & 0xFF, c = mixed(r);
    std::u16string_view rv(r);
    // The low 8 bits of the surname hash sit under the first name's hash in bits 8..14 (its top
    // bit is dropped by the mask), then 33 is added.
    identifier[0] = static_cast<char16_t>(33 + (((b << 8) & 0x7FFF) | a));
    // The birth number's length goes in bits 10 and up, over the low 10 bits of its hash. For
    // length 10 and hash 0x123: (10<<10)|0x123 = 10531, plus 33 gives 10564.
    identifier[1] = static_cast<char16_t>(33 + ((rv.size() << 10) | (c & 0x3FF)));
    std::u16string t(rv);
    t += s;
    t += f;
    std::size_t length = t.size();
    std::size_t n = 2;
    // A short combined text (under 9 units) contributes only the first up to 8 units of the birth
    // number.
    if (length < 9) {
        for (std::size_t i = 0; i < 8 && i < rv.size(); ++i)
            identifier[n++] = rv[i];
    } else {
        // Otherwise unit i adds the unit at the mirrored place from the end, each masked to 15
        // bits, so the sum fits in 16 bits. Length 9 gives 5 units, with i=4 adding t[4] to
        // itself; length 20 gives 8.
        std::size_t tail = std::min<std::size_t>(length / 2 + 1, 8);
        for (std::size_t i = 0; i < tail; ++i) {
            uint32_t value = t[i] & 0x7FFF;
            if (length - 1 - i > 0)
                value += t[length - 1 - i] & 0x7FFF;
            identifier[n++] = static_cast<char16_t>(value);
        }
    }
    identifier[n] = 0;
    return identifier;
}

TAVRO_API const char *C03_ShowHlav(const char *title, int32_t mode, char *buffer, int32_t bufferSize)
{
    std::string text;
    // Without a header the text stays empty and the result is an empty string.
    if (unsigned char *h = data()) {
        if (title)
            text += title;
        text += "\r\n";
        text.append(35, '_');
        text += "\r\n";
        appendItem(text, at::kSurname);
        text += ", ";
        appendItem(text, at::kFirstName);
        text += "  /  ";
        appendItem(text, at::kBirthNumber);
        if (veterinary()) {
            text += "  /  ";
            appendItem(text, at::kBirthNumberAny);
        }
        // The record block appears only when a record type is stored. At most 4 of its bytes are
        // shown, since the field need not be terminated within them.
        if (h[at::kRecordType] != 0) {
            text += "\r\n[";
            text.append(reinterpret_cast<const char *>(h) + at::kRecordType,
                        strnlen(reinterpret_cast<const char *>(h) + at::kRecordType, 4));
            text += "] ";
            if (const char *when = C03_StrGetHlavDateTime(2057, 0))
                text += when;
            text += " / ";
            if (const char *when = C03_StrGetHlavDateTime(2141, 0))
                text += when;
            for (int32_t item : {2148, 2210, 3548}) {
                text += "\r\n";
                appendItem(text, item);
            }
        }
    }
    // A caller buffer is used only with a positive size, otherwise the static summary. The text is
    // cut to room - 1 bytes, so bufferSize 10 keeps 9.
    char *out = buffer && bufferSize > 0 ? buffer : summary;
    std::size_t room = buffer && bufferSize > 0 ? static_cast<std::size_t>(bufferSize) : sizeof summary;
    std::size_t n = std::min(text.size(), room - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    // Only this one mode value also shows the text in the message panel.
    if (mode == kShowInPanel)
        tavro::hooks::showInMessagePanel({title ? title : "", out, "OK", 0, 0, 0});
    return out;
}
