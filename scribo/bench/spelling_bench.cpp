// Spelling in the shown editor window with a 1 MB English report (one word
// in twenty misspelt), each with checking on (the system's en_US
// dictionary) and off (a dictionary folder without dictionaries):
//   BM_Keystroke          one typed key in the middle of the report: the
//                         insert, the re-check of its paragraph, the repaint
//   BM_LoadFirstScreen    SendRtfToEditor's load, the first screen checked
//                         before it returns
//   BM_CheckInBackground  the load and then the idle passes until the whole
//                         report is checked
#include "library/edit_form.h"
#include "library/spelling/highlighter.h"

#include <QApplication>
#include <QSyntaxHighlighter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <benchmark/benchmark.h>

namespace {

constexpr const char *kWords[] = {
    "the",     "patient", "reports",   "chest",   "pain",     "during", "exercise", "blood",
    "pressure", "normal", "rhythm",    "sinus",   "without",  "changes", "follow",  "controll",
    "month",   "heart",   "rate",      "regular",
};

const QByteArray &report()
{
    static const QByteArray made = [] {
        QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern Courier New;}}\\pard\\f0\\fs22 ";
        for (int i = 0; rtf.size() < 1024 * 1024; ++i) {
            rtf += kWords[(i * 7) % std::size(kWords)];
            rtf += i % 40 == 39 ? "\\par\r\n" : " ";
        }
        return rtf + "}";
    }();
    return made;
}

// The window with checking on (state.range(0) 1) or off.
struct Editor {
    QTemporaryDir empty;
    std::unique_ptr<scribo::EditForm> form;
    QTextEdit *text = nullptr;
    scribo::spelling::Highlighter *highlighter = nullptr;

    explicit Editor(bool checking)
    {
        qputenv("TAVRO_DICTIONARY_PATH", checking ? QByteArray("/usr/share/hunspell") : empty.path().toLocal8Bit());
        form = std::make_unique<scribo::EditForm>(nullptr, nullptr, 0x52C, QString());
        form->showAt(0, 0, 800, 600, nullptr);
        text = form->findChild<QTextEdit *>(QStringLiteral("RichEditor"));
        highlighter = static_cast<scribo::spelling::Highlighter *>(text->document()->findChild<QSyntaxHighlighter *>());
        qunsetenv("TAVRO_DICTIONARY_PATH");
    }
    void finishChecking()
    {
        while (highlighter->pending())
            QApplication::processEvents();
    }
};

void BM_Keystroke(benchmark::State &state)
{
    Editor editor(state.range(0));
    editor.form->load(report(), true);
    editor.finishChecking();
    QTextCursor middle(editor.text->document()->findBlockByNumber(editor.text->document()->blockCount() / 2));
    middle.movePosition(QTextCursor::EndOfWord);
    editor.text->setTextCursor(middle);
    editor.text->ensureCursorVisible();
    bool typed = false;
    for (auto _ : state) {
        QTest::keyClick(editor.text, typed ? Qt::Key_Backspace : Qt::Key_X);
        typed = !typed;
        editor.text->viewport()->repaint();
    }
    state.SetLabel(state.range(0) ? "checking on" : "checking off");
}
BENCHMARK(BM_Keystroke)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_LoadFirstScreen(benchmark::State &state)
{
    Editor editor(state.range(0));
    for (auto _ : state)
        editor.form->load(report(), true);
    state.SetLabel(state.range(0) ? "checking on" : "checking off");
}
BENCHMARK(BM_LoadFirstScreen)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_CheckInBackground(benchmark::State &state)
{
    Editor editor(state.range(0));
    for (auto _ : state) {
        editor.form->load(report(), true);
        editor.finishChecking();
    }
    // The words underlined in the end: every misspelt word of the report.
    int underlined = 0;
    for (QTextBlock block = editor.text->document()->begin(); block.isValid(); block = block.next())
        for (const QTextLayout::FormatRange &range : block.layout()->formats())
            underlined += range.format.underlineStyle() == QTextCharFormat::WaveUnderline;
    state.counters["underlined"] = underlined;
    state.SetLabel(state.range(0) ? "checking on" : "checking off");
}
BENCHMARK(BM_CheckInBackground)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
