/*
 * Converts between the bytes of a Windows code page and UTF-16 through iconv. For a single-byte
 * page, load() runs each byte 0x80..0xFF through a Converter once, filling table_ and reverse_,
 * the (character, byte) pairs sorted for binary search, so decode and encode are look-ups. A
 * multi-byte page keeps no table and opens a fresh Converter on each decode or encodeText. A table
 * maps RTF \fcharset numbers to code pages both ways.
 */
#include "rtf/codepage.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iconv.h>

namespace scribo::rtf {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// The iconv name of a Windows code page number.
QByteArray encodingName(int number)
{
    switch (number) {
    case 10000: return "MACINTOSH";
    case 10029: return "MAC-CENTRALEUROPE";
    case 20127: return "ASCII";
    case 65001: return "UTF-8";
    default: break;
    }
    // Windows numbers 28591..28606 are the ISO 8859 parts (28592 gives "ISO-8859-2"); any other
    // becomes "CP" and the number, e.g. "CP1250".
    if (number >= 28591 && number <= 28606)
        return "ISO-8859-" + QByteArray::number(number - 28590);
    return "CP" + QByteArray::number(number);
}

class Converter {
public:
    explicit Converter(int number) : Converter("UTF-16LE", encodingName(number)) {}
    Converter(const QByteArray &to, const QByteArray &from) : cd_(iconv_open(to.constData(), from.constData())) {}
    ~Converter()
    {
        if (valid())
            iconv_close(cd_);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;
    // iconv_open reports failure as (iconv_t)-1; the destructor closes only a descriptor that
    // opened.
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts `bytes` into UTF-16; an undefined or cut sequence gives one
    // replacement character and the conversion goes on after its first byte.
    QString convert(const QByteArray &bytes) const
    {
        QString out;
        out.reserve(bytes.size());
        char *in = const_cast<char *>(bytes.constData());
        size_t inLeft = static_cast<size_t>(bytes.size());
        char16_t buffer[256];
        while (inLeft > 0) {
            char *outPtr = reinterpret_cast<char *>(buffer);
            size_t outLeft = sizeof buffer;
            size_t done = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
            out.append(reinterpret_cast<const QChar *>(buffer),
                       static_cast<qsizetype>((sizeof buffer - outLeft) / sizeof(char16_t)));
            // E2BIG only means the buffer filled, and the loop goes on. Any other error is a bad
            // or cut sequence: the part converted before it is already appended, then one byte is
            // skipped and the reset call clears iconv's shift state.
            if (done == static_cast<size_t>(-1) && errno != E2BIG) {
                out.append(QChar(kReplacement));
                ++in;
                --inLeft;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return out;
    }

    // Converts UTF-16 `text` into the page; a character the page cannot
    // hold gives '?'.
    QByteArray narrow(const QString &text) const
    {
        QByteArray out;
        char *in = reinterpret_cast<char *>(const_cast<QChar *>(text.constData()));
        size_t inLeft = static_cast<size_t>(text.size()) * sizeof(char16_t);
        char buffer[512];
        while (inLeft > 0) {
            char *outPtr = buffer;
            size_t outLeft = sizeof buffer;
            size_t done = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<qsizetype>(sizeof buffer - outLeft));
            if (done == static_cast<size_t>(-1) && errno != E2BIG) {
                out.append('?');
                // Skips one UTF-16 unit, two bytes, or the rest when less is left.
                size_t skip = std::min<size_t>(inLeft, 2);
                in += skip;
                inLeft -= skip;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return out;
    }

private:
    iconv_t cd_;
};

bool isMultiByte(int number)
{
    return number == 932 || number == 936 || number == 949 || number == 950 || number == 1361 ||
           number == 65001;
}

}  // namespace

CodePage::CodePage(int number)
{
    if (!load(number))
        load(1252);
}

bool CodePage::load(int number)
{
    Converter converter(number);
    // A nonpositive number is refused whatever iconv accepts; on failure the page's members are
    // left as they were.
    if (number <= 0 || !converter.valid())
        return false;
    number_ = number;
    singleByte_ = !isMultiByte(number);
    reverse_.clear();
    for (int byte = 0; byte < 256; ++byte) {
        // ASCII is its own byte here. For multi-byte pages the high bytes start sequences, so they
        // get U+FFFD and never enter reverse_, and encode() refuses everything above ASCII.
        if (byte < 0x80 || !singleByte_) {
            table_[byte] = static_cast<char16_t>(byte < 0x80 ? byte : kReplacement);
            continue;
        }
        QString one = converter.convert(QByteArray(1, static_cast<char>(byte)));
        // A byte that converts to no character or to two counts as undefined.
        table_[byte] = one.size() == 1 ? one.at(0).unicode() : kReplacement;
        if (table_[byte] != kReplacement)
            reverse_.emplace_back(table_[byte], static_cast<unsigned char>(byte));
    }
    // Sorted by character, then byte: where two bytes give one character, encode() finds the lower
    // byte.
    std::sort(reverse_.begin(), reverse_.end());
    return true;
}

QString CodePage::decode(const QByteArray &bytes) const
{
    if (!singleByte_)
        return Converter(number_).convert(bytes);
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *to = out.data();
    for (char byte : bytes)
        *to++ = QChar(table_[static_cast<unsigned char>(byte)]);
    return out;
}

int CodePage::encode(char16_t c) const
{
    if (c < 0x80)
        return c;
    auto found = std::lower_bound(reverse_.begin(), reverse_.end(), std::pair<char16_t, unsigned char>(c, 0));
    if (found == reverse_.end() || found->first != c)
        return -1;
    return found->second;
}

QByteArray CodePage::encodeText(const QString &text) const
{
    if (!singleByte_)
        return Converter(encodingName(number_), "UTF-16LE").narrow(text);
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        int byte = encode(c.unicode());
        // One byte per character: a surrogate pair gives two '?'.
        out.append(byte < 0 ? '?' : static_cast<char>(byte));
    }
    return out;
}

namespace {

struct CharsetPage {
    int charset;
    int codePage;
};

constexpr CharsetPage kCharsets[] = {
    {0, 1252},   {77, 10000}, {128, 932},  {129, 949},  {130, 1361}, {134, 936},  {136, 950},  {161, 1253},
    {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},  {238, 1250},
    {255, 437},
};

}  // namespace

// Charset 1 (default) has no entry and gives the fallback; e.g. 238 gives 1250.
int codePageOfCharset(int charset, int fallback)
{
    for (const CharsetPage &entry : kCharsets)
        if (entry.charset == charset)
            return entry.codePage;
    return fallback;
}

int charsetOfCodePage(int codePage)
{
    for (const CharsetPage &entry : kCharsets)
        if (entry.codePage == codePage)
            return entry.charset;
    // Each code page appears once in kCharsets, so the reverse search is unambiguous.
    return 1;
}

}  // namespace scribo::rtf
