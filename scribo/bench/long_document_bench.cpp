// A long report of 20,000 short paragraphs in the shown editor window:
// SendRtfToEditor's load, SetEditor with changed margins (every paragraph
// takes new indents) and PrintEditor of all its pages onto a PDF writer.
// Each must stay linear in the number of paragraphs.
#include "library/edit_form.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kParagraphs = 20000;

const QByteArray &shortParagraphs()
{
    static const QByteArray made = [] {
        QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset238 Courier New;}}"
                         "\\pard\\f0\\fs22 ";
        for (int i = 0; i < kParagraphs; ++i)
            rtf += (i % 4 == 0 ? "\\pard\\li300 " : "") + QByteArray::number(i) + "\\par\r\n";
        return rtf + "}";
    }();
    return made;
}

// A shown editor window holding the long report.
struct ShownEditor {
    scribo::EditForm form{nullptr, nullptr, 0x52C, QString()};
    ShownEditor()
    {
        form.showAt(0, 0, 800, 600, nullptr);
        form.load(shortParagraphs(), true);
    }
};

void BM_LoadShortParagraphs(benchmark::State &state)
{
    ShownEditor editor;
    for (auto _ : state)
        editor.form.load(shortParagraphs(), true);
    state.counters["paragraphs"] = kParagraphs;
}
BENCHMARK(BM_LoadShortParagraphs)->Unit(benchmark::kMillisecond);

void BM_SetEditorMargins(benchmark::State &state)
{
    ShownEditor editor;
    int32_t margin = 1;
    for (auto _ : state) {
        margin = margin == 1 ? 20 : 1;
        editor.form.setLimits(margin, margin + 3, 0, 0);
    }
}
BENCHMARK(BM_SetEditorMargins)->Unit(benchmark::kMillisecond);

void BM_PrintAllPages(benchmark::State &state)
{
    ShownEditor editor;
    QTemporaryDir folder;
    int pages = 0;
    for (auto _ : state) {
        QPdfWriter writer(folder.filePath(QStringLiteral("report.pdf")));
        writer.setResolution(300);
        QPainter painter(&writer);
        QRect area(QPoint(0, 0), QSize(writer.width(), writer.height()));
        pages = 1;
        for (int first = editor.form.printPage(painter, area, true, 0); first > 0;
             first = editor.form.printPage(painter, area, true, first), ++pages)
            writer.newPage();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PrintAllPages)->Unit(benchmark::kMillisecond);

}  // namespace
