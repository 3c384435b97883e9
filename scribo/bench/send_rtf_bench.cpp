// SendRtfToEditor's work (the RTF read into the editor's document and the
// paragraph format) for a 1 MB report of Czech text whose formats change
// every few words, against QTextDocument::setHtml of the same text and
// formats into the same kind of text area.
#include "library/edit_form.h"

#include <QTextEdit>
#include <benchmark/benchmark.h>

namespace {

// Czech words as code page 1250 RTF escapes and as HTML text.
struct Word {
    const char *rtf;
    const char *html;
};
constexpr Word kWords[] = {
    {"n\\'e1lez", "n\u00e1lez"},   {"srde\\'e8n\\'ed", "srde\u010dn\u00ed"}, {"\\'9eilka", "\u017eilka"},
    {"p\\'f8\\'ed\\'9et\\'ec", "p\u0159\u00ed\u0161t\u011b"}, {"rytmus", "rytmus"}, {"tepov\\'e1", "tepov\u00e1"},
    {"frekvence", "frekvence"}, {"kontrola", "kontrola"}, {"v\\'fdsledek", "v\u00fdsledek"}, {"\\'fast\\'ed", "\u00fast\u00ed"},
};

struct Format {
    const char *rtfOn;
    const char *rtfOff;
    const char *htmlOn;
    const char *htmlOff;
};
constexpr Format kFormats[] = {
    {"\\b ", "\\b0 ", "<b>", "</b>"},
    {"\\i ", "\\i0 ", "<i>", "</i>"},
    {"\\ul ", "\\ulnone ", "<u>", "</u>"},
    {"\\cf1 ", "\\cf0 ", "<span style=\"color:#c00000\">", "</span>"},
};

struct Report {
    QByteArray rtf;
    QString html;
};

const Report &report()
{
    static const Report made = [] {
        Report r;
        r.rtf = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset238 Courier New;}}"
                "{\\colortbl ;\\red192\\green0\\blue0;}\\pard\\f0\\fs22 ";
        r.html = "<html><body style=\"font-family:'Courier New'; font-size:11pt\"><p>";
        for (int i = 0; r.rtf.size() < 1024 * 1024; ++i) {
            const Word &word = kWords[i % std::size(kWords)];
            const Format &format = kFormats[(i / 3) % std::size(kFormats)];
            bool formatted = (i / 3) % 2 == 1;
            r.rtf += formatted ? QByteArray(format.rtfOn) + word.rtf + format.rtfOff : QByteArray(word.rtf);
            r.html += formatted ? QString(format.htmlOn) + QString::fromUtf8(word.html) + format.htmlOff
                                : QString::fromUtf8(word.html);
            bool paragraphEnd = i % 40 == 39;
            r.rtf += paragraphEnd ? "\\par\r\n" : " ";
            r.html += paragraphEnd ? "</p><p>" : " ";
        }
        r.rtf += "}";
        r.html += "</p></body></html>";
        return r;
    }();
    return made;
}

void BM_SendRtfToEditor(benchmark::State &state)
{
    scribo::EditForm form(nullptr, nullptr, 0x52C, QString());
    for (auto _ : state)
        form.load(report().rtf, true);
    state.SetBytesProcessed(state.iterations() * report().rtf.size());
}
BENCHMARK(BM_SendRtfToEditor)->Unit(benchmark::kMillisecond);

void BM_SetHtml(benchmark::State &state)
{
    QTextEdit edit;
    for (auto _ : state)
        edit.setHtml(report().html);
    state.SetBytesProcessed(state.iterations() * report().rtf.size());
}
BENCHMARK(BM_SetHtml)->Unit(benchmark::kMillisecond);

}  // namespace
