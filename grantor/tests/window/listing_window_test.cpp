// The listing form: rights in words, and a real folder's rights at the
// form's default size, readable without sideways scrolling. The test leaves
// pictures of both windows in the build folder (grantor-*.png).
#include "access/tool.h"
#include "grantor_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace grantor::test {
namespace {

TEST(GrantorRightsInWords, EachRightByNameAndWhatTheMaskLeaves)
{
    // Each case gives the language, the rights code, the effective code (empty when no mask remark
    // is wanted) and the exact expected words, separators and parentheses included.
    struct Case {
        Language language;
        QString rights, effective, words;
    } const cases[] = {
        {Language::English, "rwx", "", "read, write, run/enter"},
        {Language::English, "r-x", "", "read, run/enter"},
        {Language::English, "---", "", "none"},
        {Language::English, "rw-", "r--", "read, write (effective: read)"},
        {Language::English, "rwx", "---", "read, write, run/enter (effective: none)"},
        {Language::Czech, "rw-", "", QString::fromUtf8("čtení, zápis")},
        {Language::Czech, "r-x", "--x", QString::fromUtf8("čtení, spuštění/vstup (účinně: spuštění/vstup)")},
    };
    // The rights code is streamed with a failure so the failing case can be told apart.
    for (const Case &c : cases)
        EXPECT_EQ(rightsInWords(c.language, c.rights, c.effective), c.words) << c.rights.toStdString();
}

// Whether every row of `table` is as tall as one line of its text.
bool oneLineRows(const QTableWidget *table)
{
    // A row passes when its height is at least one line spacing and below two: with a line spacing
    // of 17, heights 17 to 33 pass, as do the listing form's rows of 17 plus 4.
    const int line = table->fontMetrics().lineSpacing();
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->rowHeight(row) < line || table->rowHeight(row) >= 2 * line)
            return false;
    // A table with no rows fails, so a listing that filled nothing cannot pass by default.
    return table->rowCount() > 0;
}

// Whether every column of `table` is in view: no sideways scrolling.
bool fitsSideways(const QTableWidget *table)
{
    int width = 0;
    for (int column = 0; column < table->columnCount(); ++column)
        width += table->columnWidth(column);
    // Both conditions must hold: no scroll range, and the summed column widths within the visible
    // viewport.
    return table->horizontalScrollBar()->maximum() == 0 && width <= table->viewport()->width();
}

using GrantorListingTest = GrantorTest;

TEST_F(GrantorListingTest, ARealFolderReadsWithoutSidewaysScrollingAtTheDefaultSize)
{
    GRANTOR_REQUIRE_ACLS();
    const std::string top = makeFolder("clinic/a folder with a rather long name for the records of examinations");
    // The folder is prepared before the form opens: root gets read-only rights through the tool
    // directly, with its messages dropped.
    AccessTool setup(Language::English, [](const QString &) {});
    ASSERT_EQ(setup.run(QString::fromStdString(top), "root", Action::ReadOnly, false).status, RunStatus::Done);

    GrantorWindow form(Language::Czech);
    form.show();
    form.CBoxObject->setEditText(QString::fromStdString(top));
    form.EditUser->setEditText(QString::fromStdString(kUser));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(form.grab().save(GRANTOR_SCREENSHOTS "/grantor-window.png"));

    // The flags start at the values that fail, so if the listing never appears every check below
    // reports it.
    bool fits = false, oneLine = false, bold = true, fixedPitch = true;
    QSize size;
    QTimer look;
    // The click below ends in the listing form's modal exec(), so the checks run in this timer,
    // which fires inside that modal loop, stops itself at the first visible listing and accepts
    // the form so the click can return.
    QObject::connect(&look, &QTimer::timeout, [&] {
        ListingWindow *window = form.listingWindow();
        if (!window->isVisible())
            return;
        look.stop();
        size = window->size();
        fits = fitsSideways(window->TableAccess) && fitsSideways(window->TableDefaults);
        oneLine = oneLineRows(window->TableAccess) && oneLineRows(window->TableDefaults);
        bold = window->TableAccess->font().bold();
        fixedPitch = QFontInfo(window->TableAccess->font()).fixedPitch();
        EXPECT_TRUE(window->grab().save(GRANTOR_SCREENSHOTS "/grantor-listing.png"));
        EXPECT_GE(tableRows(window->TableAccess).filter(" | root | ").size(), 1);
        EXPECT_GE(tableRows(window->TableDefaults).filter(" | nobody | ").size(), 1);
        window->accept();
    });
    look.start(5);
    QTest::mouseClick(form.ButtonRW, Qt::LeftButton);
    // Stopped again in case the listing never became visible.
    look.stop();

    // The size set in the listing form's constructor, unchanged by the content.
    EXPECT_EQ(size, QSize(700, 600));
    EXPECT_TRUE(fits);
    EXPECT_TRUE(oneLine) << "rows as tall as one line of text";
    EXPECT_FALSE(bold);
    EXPECT_FALSE(fixedPitch);
}

TEST(GrantorListingRows, EveryRowIsOneLineTallWhicheverListingCameBefore)
{
    const QString file = "# file: /data/exam.dat\n# owner: doctor\n# group: practice\n"
                         "user::rw-\nuser:nurse:rw-\t#effective:r--\ngroup::r--\nmask::r--\nother::---\n";
    const QString folder = "# file: /data\n# owner: doctor\n# group: practice\n"
                           "user::rwx\nuser:nurse:rwx\t#effective:r-x\ngroup::r-x\nmask::r-x\nother::---\n"
                           "default:user::rwx\ndefault:user:nurse:rwx\ndefault:group::r-x\n"
                           "default:mask::rwx\ndefault:other::---\n";
    // One window serves all three listings, so rows sized by an earlier listing would show up
    // here.
    ListingWindow window(Language::Czech, "Grantor");
    // A folder, a file (no inherited entries shown), then a folder again,
    // each time in a window shown afresh, as the buttons do.
    const std::pair<QString, bool> shown[] = {{folder, true}, {file, false}, {folder, true}};
    int number = 0;
    for (const auto &[listing, isFolder] : shown) {
        window.showListing(parseAclListing(listing), "ext4", isFolder, {});
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Lets pending layout and resize events run before row heights are measured.
        QApplication::processEvents();
        ++number;
        EXPECT_TRUE(oneLineRows(window.TableAccess)) << "listing " << number;
        if (isFolder) {
            EXPECT_TRUE(oneLineRows(window.TableDefaults)) << "listing " << number;
        }
        window.hide();
    }
}

}  // namespace
}  // namespace grantor::test
