// The window-language check itself: a wrong verdict here would let a mixed
// window pass in every program's tests.
#include "window_texts.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <fstream>

using namespace tavro::window_texts;

namespace {

// Builds each test's table from the fixed lines below, so the expectations depend only on this
// text and the directory's file.
Table sampleTable(const QTemporaryDir &dir)
{
    const std::string path = dir.filePath("sample.mls").toStdString();
    // The unnamed ofstream is destroyed at the end of this statement, which flushes and closes the
    // file before readTable opens it. As the first test expects, the 00012 line with '+' gives one
    // text to both languages, and the closing quote on 00013 keeps the blank before it.
    std::ofstream(path) << "00001EE[E] English\n00001CE[C] Čeština\n"
                           ". print window\n"
                           "00010EEPrint\n00010CETisk\n"
                           "00011EECancel\n00011CEStorno\n"
                           "00012+ETAVRO\n"
                           "00013EEPage \"\n00013CEStrana \"\n";
    return readTable(QString::fromStdString(path));
}

}  // namespace

TEST(WindowTexts, ReadsBothLanguagesOfASource)
{
    QTemporaryDir dir;
    const Table table = sampleTable(dir);
    EXPECT_EQ(table.czech.at(10), "Tisk");
    EXPECT_EQ(table.english.at(11), "Cancel");
    EXPECT_EQ(table.czech.at(12), "TAVRO");
    EXPECT_EQ(table.english.at(12), "TAVRO");
    EXPECT_EQ(table.english.at(13), "Page ") << "the closing quote keeps trailing blanks";
    // A missing table file yields an empty table instead of stopping the test.
    EXPECT_TRUE(readTable("/nonexistent/table.mls").czech.empty());
}

TEST(WindowTexts, FindsTheOtherLanguagesTexts)
{
    QTemporaryDir dir;
    const std::vector<Table> tables = {sampleTable(dir)};
    struct Case {
        const char *text;
        char letter;
        bool foreign;
    };
    // Each case pairs a text with the window's language letter and the expected verdict. Texts of
    // the other language's column are foreign ("Cancel" in a Czech window). A text that both
    // columns share ("TAVRO") is not. Texts outside the table are judged too: "Zavřít okno" is
    // foreign in an English window, while "Filename.txt" passes in a Czech one.
    const Case cases[] = {
        {"Storno", 'C', false},         {"Cancel", 'C', true},          {"TAVRO", 'C', false},
        {"TAVRO", 'E', false},          {"Tisk", 'E', true},            {"Print", 'E', false},
        {"Zavřít okno", 'E', true},     {"Open the file", 'C', true},   {"Otevřít soubor", 'C', false},
        {"Filename.txt", 'C', false},   {"Nováková Jana", 'E', true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(!foreignTexts({QString::fromUtf8(c.text)}, c.letter, tables).isEmpty(), c.foreign)
            << c.text << " in " << c.letter;
    // The fourth argument lists names that pass even when they would otherwise be flagged.
    EXPECT_TRUE(foreignTexts({QString::fromUtf8("Nováková Jana")}, 'E', tables, {QString::fromUtf8("Nováková Jana")})
                    .isEmpty())
        << "allowed names are never foreign";
}

// The expectations show what visibleTexts gathers: the title, labels, a tooltip and a menu action.
// A button's "&" is stripped, so "&Storno" is found as "Storno". A hidden widget and a label of
// digits only are left out.
TEST(WindowTexts, CollectsWhatAPersonReads)
{
    QDialog window;
    window.setWindowTitle("Tisk");
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel("Strana"));
    auto *shown = new QPushButton("&Storno");
    shown->setToolTip("Zavřít bez tisku");
    layout->addWidget(shown);
    auto *hidden = new QPushButton("Hidden");
    layout->addWidget(hidden);
    hidden->hide();
    auto *menu = new QMenu(&window);
    menu->addAction("Kopírovat");
    layout->addWidget(new QLabel("123"));
    // Showing the dialog makes its children visible, so only the button hidden explicitly counts
    // as not shown.
    window.show();

    const QStringList texts = visibleTexts(&window);
    for (const char *expected : {"Tisk", "Strana", "Storno", "Zavřít bez tisku", "Kopírovat"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected << " in " << texts.join('|').toStdString();
    EXPECT_FALSE(texts.contains("Hidden"));
    EXPECT_FALSE(texts.contains("123")) << "texts without a letter are dropped";
}

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // A run that only lists the tests starts nothing: no application, no
    // libraries, no files.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // The offscreen platform lets QApplication start without a display. It is set before the
    // application is built, because the platform is chosen then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
