/*
 * Makes every text value of a data set UTF-8 in place. For most character sets this is left to
 * DCMTK's own conversion. When any term of Specific Character Set is a Japanese ISO 2022 set, the
 * data set is walked element by element instead. Each non-ASCII text value goes through
 * japaneseToUtf8, which follows the escape sequences, writes EUC-JP bytes and hands them to
 * eucToUtf8. The result says which character set was refused and whether the top-level patient's
 * name was among the values left undecoded.
 */
#include "dicom/dicom_text.h"

#include "dcmtk/dcmdata/dcbytstr.h"
#include "dcmtk/dcmdata/dcdeftag.h"
#include "dcmtk/dcmdata/dcstack.h"

#include <QStringList>

#include <iconv.h>

#include <memory>

namespace imagora {

namespace {

constexpr char kEscape = 0x1B;

// The set that G0 holds: single bytes, or pairs of 0x21..0x7E.
enum class G0 { Ascii, Roman, Katakana, Jis0208, Jis0212 };

bool singleByte(G0 set)
{
    return set == G0::Ascii || set == G0::Roman || set == G0::Katakana;
}

bool delimiter(char c)
{
    return c == '^' || c == '=' || c == '\\' || c == '\r' || c == '\n' || c == '\t' || c == '\f';
}

// EUC-JP bytes to UTF-8 through iconv; nothing when a sequence is no character.
std::optional<QByteArray> eucToUtf8(const QByteArray &euc)
{
    // A fresh converter is opened for each call and closed by `closer` on every return.
    const iconv_t cd = iconv_open("UTF-8", "EUC-JP");
    if (cd == iconv_t(-1))
        return std::nullopt;
    const std::unique_ptr<void, int (*)(iconv_t)> closer(cd, iconv_close);
    // Each input byte gives at most two output bytes. ASCII stays one byte, and a katakana pair
    // becomes three; the 16 spare bytes cover a short input.
    QByteArray out(euc.size() * 2 + 16, Qt::Uninitialized);  // EUC-JP takes 2 or 3 bytes where UTF-8 takes 3
    char *in = const_cast<char *>(euc.constData());
    size_t inLeft = size_t(euc.size());
    char *to = out.data();
    size_t outLeft = size_t(out.size());
    // Output that stops short of the input (`inLeft` not 0) counts as failure, just as an invalid
    // sequence does.
    if (iconv(cd, &in, &inLeft, &to, &outLeft) == size_t(-1) || inLeft != 0)
        return std::nullopt;
    // Cuts the buffer down to the bytes iconv actually wrote.
    out.truncate(out.size() - qsizetype(outLeft));
    return out;
}

// Values with no byte of 0x80 or above and no escape read the same in all these sets, so they are
// left untouched.
bool plainAscii(const char *bytes, Uint32 length)
{
    for (Uint32 i = 0; i < length; ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80 || bytes[i] == kEscape)
            return false;
    return true;
}

bool isJapanese(const QString &term)
{
    return term == "ISO 2022 IR 87" || term == "ISO 2022 IR 159" || term == "ISO 2022 IR 13" || term == "ISO_IR 13";
}

bool isTextVr(DcmEVR vr)
{
    return vr == EVR_PN || vr == EVR_LO || vr == EVR_SH || vr == EVR_ST || vr == EVR_LT || vr == EVR_UT ||
           vr == EVR_UC;
}

bool nameIsPlain(DcmDataset &data)
{
    DcmElement *element = nullptr;
    char *raw = nullptr;
    Uint32 length = 0;
    if (data.findAndGetElement(DCM_PatientName, element).bad() || !element)
        return true;
    auto *name = dynamic_cast<DcmByteString *>(element);
    return !name || name->getString(raw, length).bad() || !raw || plainAscii(raw, length);
}

}  // namespace

std::optional<QByteArray> japaneseToUtf8(const QByteArray &value, bool katakanaDefault)
{
    // With IR 13 first, G0 starts as Roman and G1 as katakana. Every delimiter returns to this
    // start, not to ASCII.
    const G0 start = katakanaDefault ? G0::Roman : G0::Ascii;
    G0 g0 = start;
    bool g1Katakana = katakanaDefault;
    QByteArray euc;
    euc.reserve(value.size() * 2);
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(value[i]); };
    for (qsizetype i = 0; i < value.size();) {
        if (value[i] == kEscape) {
            // Up to three bytes after ESC are examined. Two-byte sequences advance `i` past ESC
            // and both bytes (3); "$(D" advances it by 4. An unknown or truncated sequence fails
            // the whole value.
            const QByteArray rest = value.mid(i + 1, 3);
            if (rest.startsWith("(B")) g0 = G0::Ascii, i += 3;
            else if (rest.startsWith("(J")) g0 = G0::Roman, i += 3;
            else if (rest.startsWith("(I")) g0 = G0::Katakana, i += 3;
            else if (rest.startsWith(")I")) g1Katakana = true, i += 3;
            else if (rest.startsWith("$B") || rest.startsWith("$@")) g0 = G0::Jis0208, i += 3;
            else if (rest.startsWith("$(D")) g0 = G0::Jis0212, i += 4;
            else return std::nullopt;
            continue;
        }
        const unsigned char b = byte(i);
        // A high byte is valid only as G1 katakana 0xA1..0xDF. It goes out with EUC-JP's
        // single-shift prefix: 0xD4 becomes 0x8E 0xD4.
        if (b >= 0x80) {
            if (!g1Katakana || b < 0xA1 || b > 0xDF)
                return std::nullopt;
            euc += char(0x8E);
            euc += char(b);
            ++i;
            continue;
        }
        if (singleByte(g0)) {
            // G0 katakana is 7-bit, so the high bit is set. For example 0x34 becomes 0x8E 0xB4.
            if (g0 == G0::Katakana && b >= 0x21 && b <= 0x5F) {
                euc += char(0x8E);
                euc += char(b | 0x80);
            } else {
                euc += char(b);
            }
            // The default sets again at each delimiter of a value.
            if (delimiter(char(b))) {
                g0 = start;
                g1Katakana = katakanaDefault;
            }
            ++i;
            continue;
        }
        // A two-byte set takes the bytes in pairs, so a delimiter byte there is read as half of a
        // pair and does not reset the sets. A lone trailing byte or a byte outside 0x21..0x7E
        // fails the value.
        if (i + 1 >= value.size() || b < 0x21 || b > 0x7E || byte(i + 1) < 0x21 || byte(i + 1) > 0x7E)
            return std::nullopt;
        // JIS X 0212 characters take the three-byte EUC-JP form with the 0x8F prefix. For example
        // the pair 0x3B 0x33 becomes 0xBB 0xB3, after 0x8F when the set is JIS X 0212.
        if (g0 == G0::Jis0212)
            euc += char(0x8F);
        euc += char(b | 0x80);
        euc += char(byte(i + 1) | 0x80);
        i += 2;
    }
    return eucToUtf8(euc);
}

TextConversion convertTexts(DcmDataset &data)
{
    TextConversion result;
    OFString charset;
    // Without Specific Character Set, texts are left as they are and nothing is reported refused.
    if (data.findAndGetOFStringArray(DCM_SpecificCharacterSet, charset).bad() || charset.empty())
        return result;
    QStringList terms = QString::fromLatin1(charset.c_str()).split('\\');
    for (QString &term : terms)
        term = term.trimmed();
    bool japanese = false;
    for (const QString &term : terms)
        japanese = japanese || isJapanese(term);
    if (!japanese) {
        // On failure, the patient's name is reported unreadable only when it holds bytes outside
        // plain ASCII.
        if (data.convertToUTF8().bad()) {
            result.refused = QString::fromLatin1(charset.c_str());
            result.nameUnreadable = !nameIsPlain(data);
        }
        return result;
    }

    // Only a first term that is one of the Japanese sets ending in " 13" starts values in
    // katakana. "ISO 2022 IR 13\ISO 2022 IR 87" does; "ISO 2022 IR 6\ISO 2022 IR 87" does not.
    const bool katakanaDefault = isJapanese(terms.value(0)) && terms.value(0).endsWith(" 13");
    bool allDecoded = true;
    DcmStack stack;
    // Passing OFTrue to nextObject descends into sequence items, so texts nested in sequences are
    // converted too.
    while (data.nextObject(stack, OFTrue).good()) {
        DcmObject *object = stack.top();
        if (!object->isLeaf() || !isTextVr(object->ident()))
            continue;
        auto *text = dynamic_cast<DcmByteString *>(object);
        char *raw = nullptr;
        Uint32 length = 0;
        if (!text || text->getString(raw, length).bad() || !raw || plainAscii(raw, length))
            continue;
        const std::optional<QByteArray> decoded = japaneseToUtf8(QByteArray(raw, qsizetype(length)), katakanaDefault);
        if (!decoded) {
            allDecoded = false;
            // The name counts only at the top level of the data set, not inside a sequence item.
            if (object->getTag() == DCM_PatientName && object->getParent() == &data)
                result.nameUnreadable = true;
            continue;
        }
        text->putString(decoded->constData(), Uint32(decoded->size()));
    }
    // Specific Character Set becomes ISO_IR 192 only when no value failed. Otherwise the original
    // term stays, and values decoded before a failure are already rewritten.
    if (allDecoded)
        data.putAndInsertString(DCM_SpecificCharacterSet, "ISO_IR 192");
    else
        result.refused = QString::fromLatin1(charset.c_str());
    return result;
}

}  // namespace imagora
