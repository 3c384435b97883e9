// The report writer: turns the report's texts and control codes into an
// HTML page or a plain-text log and appends them to the work file.
//
// Control codes (HTML output; plain text knows only the separator):
//     1 separator: "<hr>" in HTML, a line of 97 "=" in plain text
//   100 the page head          101 "<pre>"       102 "</pre>"
//   103 a font tag (font())    104 "</font>"     105/106 bold on/off
//   107/108 italic on/off      199 the page end
// Each opening code writes only when its element is closed and each closing
// code only when it is open, so the HTML stays balanced.
//
// Texts are 8-bit in the library's code page. In HTML output they are
// escaped ('&', '<', '>'), so names from the computer can never become
// markup; outside preformatted text every CR LF becomes "<br>" CR LF. Raw
// HTML fragments are written with raw() and appear in HTML output only.
//
// The text collects in a buffer of 10,000 characters; a text that would
// overflow it flushes it first, so nothing is cut off. The first flush of a
// report replaces the work file, every later one appends to it.
//
// The file's form: UTF-16 (the default) is written 8-bit first and
// converted once (toWide()), after which every flush writes UTF-16. UTF-8
// is written as UTF-8 from the first flush on, for reading in a terminal;
// toWide() then has nothing to convert.
#pragma once

#include "tool/files.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace harvo {

enum ReportCode : int {
    kSeparator = 1,
    kPageHead = 100,
    kPreOn = 101,
    kPreOff = 102,
    kFontTag = 103,
    kFontOff = 104,
    kBoldOn = 105,
    kBoldOff = 106,
    kItalicOn = 107,
    kItalicOff = 108,
    kPageEnd = 199,
};

inline constexpr std::size_t kReportBuffer = 10000;

enum class TextForm { Utf16, Utf8 };

class ReportWriter {
public:
    // A writer for `workFile`; `title` is the HTML page's title.
    ReportWriter(bool html, std::string workFile, std::string title, TextForm form = TextForm::Utf16);

    bool html() const { return html_; }
    const std::string &workFile() const { return workFile_; }

    void code(int code);
    void text(std::string_view text);
    // "<strong>" text "</strong>" in HTML, the text alone in plain text.
    void bold(std::string_view text);
    void separator() { code(kSeparator); }
    // A raw HTML fragment; nothing in plain text.
    void raw(std::string_view html);
    // The font tag of a 24-bit colour (code 103).
    void font(uint32_t colour);

    // Appends the buffer to the work file (the first flush replaces it);
    // false when the write failed, the buffer then stays.
    bool flush();
    // Flushes, then writes the 8-bit `text` to the work file in its form,
    // past the buffer and without escaping.
    bool writeDirect(std::string_view text);
    // Flushes, then writes the UTF-8 `text` of the system's own sources,
    // escaped for HTML, in the file's form.
    bool writeSystemText(std::string_view text);

    // UTF-16 form: flushes and converts the work file to UTF-16 with a
    // byte-order mark; later flushes write UTF-16. False when the file could
    // not be converted; it then stays 8-bit and so do later flushes. UTF-8
    // form: flushes.
    bool toWide();
    bool wide() const { return wide_; }
    TextForm form() const { return form_; }

    // `text` as HTML text (escaped) in HTML output, as it is otherwise.
    std::string escaped(std::string_view text) const;

private:
    void append(std::string_view piece);
    // 8-bit text as the work file holds it now.
    std::string encoded(std::string_view text) const;
    std::string pageHead() const;

    bool html_;
    TextForm form_;
    std::string workFile_;
    std::string title_;
    std::string buffer_;
    std::string fontTag_;
    bool pre_ = false, fontOpen_ = false, boldOpen_ = false, italicOpen_ = false;
    bool started_ = false;
    bool wide_ = false;
    tavro::platform::AppendFile file_;
};

}  // namespace harvo
