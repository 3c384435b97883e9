// 8-bit code pages of RTF text. A code page is named by its Windows number
// (1250, 1252, 932, ...); bytes are decoded and characters encoded through
// iconv. Single-byte pages are turned into a table of 256 characters once,
// when the CodePage is made, so decoding and encoding a character is a
// look-up; multi-byte pages decode byte sequences through iconv and encode
// nothing above ASCII.
#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <utility>
#include <vector>

namespace scribo::rtf {

class CodePage {
public:
    // A page the system cannot convert falls back to 1252.
    explicit CodePage(int number);

    int number() const { return number_; }
    bool singleByte() const { return singleByte_; }

    // The text of `bytes`; bytes the page does not define become U+FFFD.
    QString decode(const QByteArray &bytes) const;
    // The byte of `c` in this page, or -1 when the page has no single byte for it.
    int encode(char16_t c) const;
    // `text` in this page; characters it cannot hold become '?'.
    QByteArray encodeText(const QString &text) const;

private:
    bool load(int number);

    int number_ = 1252;
    bool singleByte_ = true;
    std::array<char16_t, 256> table_{};
    std::vector<std::pair<char16_t, unsigned char>> reverse_;  // sorted by character
};

// The code page of an RTF character set (\fcharsetN); `fallback` for the
// default set (1) and sets without a page of their own.
int codePageOfCharset(int charset, int fallback);
// The character set written for a code page (1250 -> 238); 1 (default) when none.
int charsetOfCodePage(int codePage);

}  // namespace scribo::rtf
