// The phrase file's lines without a window: the list of an RTF or a plain
// file, adding and deleting a line (a paragraph, or a part of one between
// line breaks) and reading the result back, and the sorted list.
#include "gui_application.h"
#include "document_text.h"
#include "library/phrases/lines.h"

#include <QLocale>
#include <QTextBlock>
#include <QTextDocument>

#include <optional>

namespace scribo::phrases {
namespace {

constexpr int kCodePage = 1250;

// "apple" and "fig" are two lines of one paragraph; "cherry" has no paragraph end.
const QByteArray kFile = "{\\rtf1 pear\\par apple\\line fig\\par cherry}";

TEST(PhraseLines, ListOfAnRtfOrAPlainFile)
{
    EXPECT_EQ(readPhrases(kFile, kCodePage), (QStringList{"pear", "apple", "fig", "cherry"}));
    EXPECT_EQ(readPhrases("pear\r\napple\r\n", kCodePage), (QStringList{"pear", "apple"}));
    EXPECT_EQ(readPhrases("", kCodePage), QStringList{});
}

TEST(PhraseLines, DeletingTakesTheFirstEqualLineWithItsEnd)
{
    struct Case {
        const char *phrase;
        QByteArray file;
        std::optional<QStringList> left;  // nothing: no line equals the phrase
    };
    const Case cases[] = {
        {"pear", kFile, QStringList{"apple", "fig", "cherry"}},
        {"apple", kFile, QStringList{"pear", "fig", "cherry"}},
        {"fig", kFile, QStringList{"pear", "apple", "cherry"}},
        {"cherry", kFile, QStringList{"pear", "apple", "fig"}},
        {"plum", kFile, std::nullopt},
        {"app", kFile, std::nullopt},
        {"pear", "{\\rtf1 pear\\par apple\\par pear\\par}", QStringList{"apple", "pear"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.phrase);
        std::optional<QByteArray> changed = withPhraseDeleted(c.file, c.phrase, kCodePage);
        ASSERT_EQ(changed.has_value(), c.left.has_value());
        if (changed) {
            EXPECT_EQ(readPhrases(*changed, kCodePage), *c.left);
        }
    }
}

TEST(PhraseLines, AddedLineComesBackAndGoesAgain)
{
    for (const QByteArray &file : {kFile, QByteArray("{\\rtf1 pear\\par}"), QByteArray()}) {
        SCOPED_TRACE(file.toStdString());
        QStringList before = readPhrases(file, kCodePage);
        QByteArray added = withPhraseAdded(file, QStringLiteral("švestka"), kCodePage);
        EXPECT_EQ(readPhrases(added, kCodePage), before + QStringList{"švestka"});
        std::optional<QByteArray> deleted = withPhraseDeleted(added, QStringLiteral("švestka"), kCodePage);
        ASSERT_TRUE(deleted);
        EXPECT_EQ(readPhrases(*deleted, kCodePage), before);
    }
}

TEST(PhraseLines, FormatsOfTheOtherLinesSurviveADeletion)
{
    std::optional<QByteArray> changed =
        withPhraseDeleted("{\\rtf1 pear\\par {\\b apple}\\par}", QStringLiteral("pear"), kCodePage);
    ASSERT_TRUE(changed);
    std::unique_ptr<QTextDocument> document = test::readDocument(*changed);
    QTextBlock first = document->begin();
    EXPECT_EQ(first.text(), "apple");
    EXPECT_EQ(first.begin().fragment().charFormat().fontWeight(), QFont::Bold);
}

TEST(PhraseLines, SortedInTheCollationOfTheUsersLanguage)
{
    QLocale before;
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    QStringList sorted = sortedPhrases({"chata", "hrad", "cesta", "čára", "Cesta"});
    QLocale::setDefault(before);
    // "ch" is a letter of its own after "h"; "č" after "c".
    ASSERT_EQ(sorted.size(), 5);
    EXPECT_EQ(sorted.mid(3), (QStringList{"hrad", "chata"}));
    EXPECT_EQ(sorted[2], "čára");
}

}  // namespace
}  // namespace scribo::phrases
