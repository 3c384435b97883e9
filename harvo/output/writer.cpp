/*
 * Collects the report's escaped text and HTML markup in a memory buffer and writes it to the work
 * file in the chosen form. code() emits markup for control codes and keeps open-state flags, so
 * each element opens and closes once. text(), bold(), raw() and font() all go through append(),
 * which flushes when the buffer would grow past kReportBuffer. flush() creates the work file on
 * its first call and appends after that, encoding through encoded(). toWide() converts the 8-bit
 * file already written and sets wide_, which changes how later flushes encode.
 */
#include "output/writer.h"

#include "output/layout.h"
#include "output/utf16.h"
#include "tool/files.h"
#include "tool/text.h"

namespace harvo {

ReportWriter::ReportWriter(bool html, std::string workFile, std::string title, TextForm form)
    : html_(html), form_(form), workFile_(std::move(workFile)), title_(std::move(title))
{
    buffer_.reserve(kReportBuffer);
}

std::string ReportWriter::pageHead() const
{
    std::string head;
    // The charset follows the form: "utf-8" for UTF-8, "UNICODE" otherwise, to match the UTF-16
    // file that toWide() produces.
    head += std::string("<HTML>") + kCrLf + "<HEAD>" + kCrLf + "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=" +
            (form_ == TextForm::Utf8 ? "utf-8" : "UNICODE") + "\">" + kCrLf;
    for (const char *line :
         {"<META NAME=\"description\" CONTENT=\"Service Data\">", "<META NAME=\"keywords\" CONTENT=\"\">",
          "<META NAME=\"generator\" CONTENT=\"TAVRO Service Data Collector\">",
          "<META NAME=\"formatter\" content=\"TAVRO Service Data Collector\">"})
        head += std::string(line) + kCrLf;
    head += "<TITLE>" + escaped(title_) + "</TITLE>" + kCrLf;
    for (const char *line :
         {"</HEAD>", "<BODY BGCOLOR=\"#ffffff\" TEXT=\"#000000\" LINK=\"#0000ff\" ALINK=\"#E0E000\" VLINK=\"#800080\">",
          "<FONT FACE=\"Arial,Helvetica\" SIZE=6 COLOR=\"#002070\"><B>Service Data</B></FONT><BR>",
          "<FONT FACE=\"Fixedsys\" SIZE=3 COLOR=\"#000000\">"})
        head += std::string(line) + kCrLf;
    return head;
}

void ReportWriter::code(int code)
{
    if (!html_) {
        if (code == kSeparator)
            append(std::string(97, '=') + kCrLf);
        return;
    }
    switch (code) {
    case kSeparator:
        append(std::string("<hr>") + kCrLf);
        break;
    case kPageHead:
        append(pageHead());
        break;
    case kPreOn:
        if (!pre_)
            append("<pre>");
        pre_ = true;
        break;
    case kPreOff:
        if (pre_)
            append(std::string("</pre>") + kCrLf);
        pre_ = false;
        break;
    case kFontTag:
        if (fontTag_.empty())
            break;
        // Any earlier font is closed before the new tag, so font elements never nest.
        append((fontOpen_ ? "</font>" : "") + fontTag_);
        fontOpen_ = true;
        break;
    case kFontOff:
        if (fontOpen_)
            append("</font>");
        fontOpen_ = false;
        break;
    case kBoldOn:
        if (!boldOpen_)
            append("<strong>");
        boldOpen_ = true;
        break;
    case kBoldOff:
        if (boldOpen_)
            append("</strong>");
        boldOpen_ = false;
        break;
    case kItalicOn:
        if (!italicOpen_)
            append("<i>");
        italicOpen_ = true;
        break;
    case kItalicOff:
        if (italicOpen_)
            append("</i>");
        italicOpen_ = false;
        break;
    case kPageEnd:
        // Closes an open pre and font, then the outer FONT that pageHead opened, the body and the
        // page; the bold and italic flags are left as they are.
        append(std::string(pre_ ? "</pre>" : "") + (fontOpen_ ? "</font>" : "") + "</FONT>" + kCrLf +
               "</BODY>" + kCrLf + "</HTML>" + kCrLf);
        pre_ = fontOpen_ = false;
        break;
    default:
        break;
    }
}

std::string ReportWriter::escaped(std::string_view text) const
{
    if (!html_)
        return std::string(text);
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            result += "&amp;";
            break;
        case '<':
            result += "&lt;";
            break;
        case '>':
            result += "&gt;";
            break;
        default:
            result += c;
        }
    }
    return result;
}

void ReportWriter::text(std::string_view text)
{
    if (text.empty())
        return;
    std::string piece = escaped(text);
    if (html_ && !pre_) {
        std::string broken;
        for (std::size_t i = 0; i < piece.size(); ++i) {
            // A CR LF pair becomes "<br>" CR LF, and ++i skips its second character; inside pre
            // the line breaks show as they are, so no tag is added.
            if (piece.compare(i, 2, kCrLf) == 0) {
                broken += std::string("<br>") + kCrLf;
                ++i;
            } else {
                broken += piece[i];
            }
        }
        piece = std::move(broken);
    }
    append(piece);
}

void ReportWriter::bold(std::string_view text)
{
    code(kBoldOn);
    this->text(text);
    code(kBoldOff);
}

void ReportWriter::raw(std::string_view html)
{
    if (html_)
        append(html);
}

void ReportWriter::font(uint32_t colour)
{
    // Only the low 24 bits count: 0x0048B0 gives <font color="#0048b0">.
    fontTag_ = format("<font color=\"#%06x\">", colour & 0xFFFFFFu);
    code(kFontTag);
}

void ReportWriter::append(std::string_view piece)
{
    // A piece longer than kReportBuffer still goes in whole after the flush, so the buffer can
    // grow past its reserve.
    if (buffer_.size() + piece.size() > kReportBuffer)
        flush();
    buffer_ += piece;
}

std::string ReportWriter::encoded(std::string_view text) const
{
    // The UTF-8 form converts on every flush. The UTF-16 form writes raw 8-bit text until toWide()
    // succeeds, and after that writes UTF-16 units without a byte-order mark, because the
    // converted file already starts with one.
    if (form_ == TextForm::Utf8)
        return utf8Text(text);
    return wide_ ? utf16Text(text) : std::string(text);
}

bool ReportWriter::flush()
{
    if (buffer_.empty())
        return true;
    // file_ is opened only after writeFile has created the file, and started_ is set only when
    // both succeed, so a failed first flush is retried as a first flush.
    if (!started_) {
        // The first part of a report replaces any earlier work file.
        if (!tavro::platform::writeFile(workFile_, encoded(buffer_)) || !file_.open(workFile_))
            return false;
        started_ = true;
    } else if (!file_.append(encoded(buffer_))) {
        return false;
    }
    buffer_.clear();
    return true;
}

bool ReportWriter::writeDirect(std::string_view text)
{
    if (!flush())
        return false;
    if (!started_) {
        buffer_.assign(text);
        return flush();
    }
    return file_.append(encoded(text));
}

bool ReportWriter::writeSystemText(std::string_view text)
{
    const std::string html = escaped(text);
    // Before conversion the UTF-16 form holds 8-bit text, so the escaped text goes through
    // fromSystem and the 8-bit path of writeDirect.
    if (form_ == TextForm::Utf16 && !wide_)
        return writeDirect(tavro::platform::fromSystem(html));
    if (!flush())
        return false;
    // UTF-8 text is written as it is; a converted UTF-16 file gets it as UTF-16 units from
    // utf16FromUtf8, which bypasses the code-page table.
    const std::string bytes = form_ == TextForm::Utf8 ? html : utf16FromUtf8(html);
    if (!started_) {
        if (!tavro::platform::writeFile(workFile_, bytes) || !file_.open(workFile_))
            return false;
        started_ = true;
        return true;
    }
    return file_.append(bytes);
}

bool ReportWriter::toWide()
{
    if (form_ == TextForm::Utf8)
        return flush();
    if (wide_)
        return true;
    // Conversion needs a work file that exists: a report that has never flushed anything returns
    // false here.
    if (!flush() || !started_)
        return false;
    file_.close();
    const bool converted = convertReportToUtf16(workFile_);
    if (!file_.open(workFile_))
        return false;
    wide_ = converted;
    return converted;
}

}  // namespace harvo
