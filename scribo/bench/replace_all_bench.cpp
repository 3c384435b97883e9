// Replace All of 10,000 hits in a 1 MB text in an editor window, against a
// loop of QTextDocument::find and QTextCursor::insertText in one edit block
// on the same kind of text area (goal: at most 1.5 times).
#include "library/edit_form.h"

#include <QTextEdit>
#include <benchmark/benchmark.h>

namespace {

// Lines of about 100 characters, each with one "rytmus".
const QByteArray &text()
{
    static const QByteArray made = [] {
        QByteArray t;
        for (int i = 0; t.size() < 1024 * 1024 - 200; ++i)
            t += "Kontrola frekvence a tlaku bez zmeny, rytmus pravidelny, vysledek " + QByteArray::number(i) +
                 " v normalnich mezich.\r\n";
        return t;
    }();
    return made;
}

void BM_ReplaceAll(benchmark::State &state)
{
    scribo::EditForm form(nullptr, nullptr, 0x52C, QString());
    int replaced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        form.load(text(), false);
        state.ResumeTiming();
        replaced = form.replaceAllHits(QStringLiteral("rytmus"), QStringLiteral("rytmy"), {});
    }
    state.counters["hits"] = replaced;
}
BENCHMARK(BM_ReplaceAll)->Unit(benchmark::kMillisecond);

void BM_FindInsertLoop(benchmark::State &state)
{
    QTextEdit edit;
    int replaced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        edit.setPlainText(QString::fromLatin1(text()));
        state.ResumeTiming();
        replaced = 0;
        QTextDocument *document = edit.document();
        QTextCursor block(document);
        block.beginEditBlock();
        for (QTextCursor hit = document->find(QStringLiteral("rytmus")); !hit.isNull();
             hit = document->find(QStringLiteral("rytmus"), hit)) {
            hit.insertText(QStringLiteral("rytmy"));
            ++replaced;
        }
        block.endEditBlock();
    }
    state.counters["hits"] = replaced;
}
BENCHMARK(BM_FindInsertLoop)->Unit(benchmark::kMillisecond);

}  // namespace
