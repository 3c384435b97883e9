// The viewer as a program: its libraries from its own folder, one copy per
// program name, and the stand-in database program seeing it register and
// show a record, and logging the version of one it cannot read.
#include "kartex.h"
#include "pdf_pages.h"
#include "record/data.h"
#include "support/scoped_env.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include <algorithm>

namespace imagora {
namespace {

QString rootPath;

struct Finished {
    int exitCode = -1;
    QString errors;
};

Finished run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    Finished result;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

// Whether process `pid` has ended (gone, or a zombie its parent has not
// reaped yet).
bool ended(qint64 pid)
{
    QFile stat("/proc/" + QString::number(pid) + "/stat");
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) == "Z";
}

// A program folder holding a copy of the viewer as "imagora_scan" and the
// given links (name -> target).
QString programFolder(const QString &name, const QList<QPair<QString, QString>> &links)
{
    const QString folder = rootPath + "/" + name;
    QDir().mkpath(folder);
    QFile::copy(QString(IMAGORA_FOLDER) + "/imagora", folder + "/imagora_scan");
    for (const auto &link : links)
        QFile::link(link.second, folder + "/" + link.first);
    return folder;
}

// Arguments that make no sense stop the program with the usage error (2)
// before anything else; --help says what the manual page says.
TEST(Program, BadArgumentsAreUsageErrors)
{
    const struct {
        const char *what;
        QStringList arguments;
        const char *said;
    } cases[] = {
        {"a frame without its item", {"--frame", "3"}, "--frame needs --item"},
        {"a frame that is no number", {"--item", "a.avi", "--frame", "third"}, "frame number"},
        {"frame zero", {"--item", "a.avi", "--frame", "0"}, "frame number"},
        {"an option without its value", {"--item"}, "needs a value"},
        {"an unknown option", {"--frames", "3"}, "unknown option"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Finished result = run(QString(IMAGORA_FOLDER) + "/imagora", c.arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.errors.contains(c.said)) << result.errors.toStdString();
    }
    QProcess help;
    help.start(QString(IMAGORA_FOLDER) + "/imagora", {"--help"});
    ASSERT_TRUE(help.waitForFinished(60000));
    EXPECT_TRUE(QString::fromLocal8Bit(help.readAllStandardOutput()).contains("/clear NAME        take over the instance token NAME"));
}

TEST(Program, MissingLibrariesAndFunctionsStopItBeforeAnyWindow)
{
    const QString tavrolib = QString(IMAGORA_FOLDER) + "/lib_tavrolib.so.1";
    const QString scribo = QString(IMAGORA_FOLDER) + "/libscribo.so";
    const struct {
        const char *folder;
        QList<QPair<QString, QString>> links;
        const char *line;
    } cases[] = {
        {"no-tavrolib", {{"libscribo.so", scribo}}, "imagora_scan: lib_tavrolib.so.1: "},
        {"no-scribo", {{"lib_tavrolib.so.1", tavrolib}}, "imagora_scan: libscribo.so: "},
        {"stub-scribo", {{"lib_tavrolib.so.1", tavrolib}, {"libscribo.so", STUB_SCRIBO}},
         "imagora_scan: libscribo.so: no function OpenEditor"},
    };
    for (const auto &c : cases) {
        const Finished result = run(programFolder(c.folder, c.links) + "/imagora_scan", {"/dex"});
        EXPECT_EQ(result.exitCode, 1) << c.folder;
        EXPECT_TRUE(result.errors.contains(c.line)) << c.folder << ": " << result.errors.toStdString();
    }
}

// Stores a record of one picture (hand.bmp, 300x200) through the stand-in
// and makes it the current record.
void storeHandRecord(test::Kartex &kartex, const QString &fileName)
{
    StoredRecord record;
    StoredItem item;
    item.name = "hand.bmp";
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    picture.save(rootPath + "/hand.bmp");
    QFile source(rootPath + "/hand.bmp");
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    item.data.assign(bytes.begin(), bytes.end());
    record.items = {item};
    const std::vector<uint8_t> block = writeRecordData(record, BlockForm::Database).value();
    QFile data(rootPath + "/" + fileName);
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.write(reinterpret_cast<const char *>(block.data()), qint64(block.size()));
    data.close();
    kartex.send("record scan 20261213 130000 " + data.fileName());
    EXPECT_TRUE(kartex.expect("record scan").endsWith("saved"));
}

TEST(Program, OneCopyPerNameRegistersAndShowsTheRecord)
{
    const QString db = rootPath + "/db";
    QDir().mkpath(db);
    test::Kartex kartex({"--database", db});
    ASSERT_FALSE(kartex.expect("patient 1").isEmpty());
    storeHandRecord(kartex, "record.dat");

    const QString viewer = QString(IMAGORA_FOLDER) + "/imagora_scan";
    QProcess first;
    first.start(viewer, {"/dex"});
    EXPECT_EQ(kartex.expect("satellite ready"), "satellite ready");
    const Finished second = run(viewer, {"/dex"});
    EXPECT_EQ(second.exitCode, 3);
    EXPECT_TRUE(second.errors.contains("another copy")) << second.errors.toStdString();
    // Another kind is another program.
    const Finished other = run(QString(IMAGORA_FOLDER) + "/imagora_usg", {"--screenshot", rootPath + "/usg.png"});
    EXPECT_EQ(other.exitCode, 0) << other.errors.toStdString();
    first.terminate();
    first.waitForFinished();

    // Started by the database program, the viewer shows its record.
    const QString shot = rootPath + "/viewer.png";
    kartex.send("start " + viewer + " --screenshot " + shot);
    const QString started = kartex.expect("started");
    ASSERT_TRUE(started.startsWith("started "));
    EXPECT_EQ(kartex.expect("satellite ready"), "satellite ready");
    EXPECT_TRUE(test::waitUntil([&] { return ended(started.mid(8).toLongLong()); }, 60000));
    EXPECT_FALSE(QImage(shot).isNull());

    // On its own it exits cleanly after its picture.
    const Finished direct = run(viewer, {"/dex", "--screenshot", rootPath + "/direct.png"});
    EXPECT_EQ(direct.exitCode, 0) << direct.errors.toStdString();
    const QImage window(rootPath + "/direct.png");
    ASSERT_FALSE(window.isNull());
    EXPECT_GE(window.width(), 600);
    // The picture area shows the record's picture (its colour fills the
    // centre of the screen).
    EXPECT_EQ(window.pixelColor(window.width() * 3 / 5, window.height() / 2), QColor(Qt::darkCyan));
}

// The texts of the log's lines (after the stamp and the message number).
QStringList logTexts(const QString &path)
{
    QFile file(path);
    QStringList texts;
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const qsizetype text = line.indexOf("] ");
        if (text >= 0)
            texts << QString::fromLatin1(line.mid(text + 2)).trimmed();
    }
    return texts;
}

TEST(Program, AnUnreadableVersionIsLoggedWithItsBytes)
{
    const QString db = rootPath + "/db";
    QDir().mkpath(db);
    test::Kartex kartex({"--database", db});
    ASSERT_FALSE(kartex.expect("patient 1").isEmpty());
    const QString viewer = QString(IMAGORA_FOLDER) + "/imagora_scan";
    const QString log = rootPath + "/var/lib/TAVRO/imagora_scan/imagora_scan@g.log";
    StoredRecord record;
    record.report = std::vector<uint8_t>{'{', '}'};
    const struct {
        uint8_t bytes[4];
        const char *text;
    } cases[] = {{{3, 0, 0, 0}, "3.0.0.0"}, {{0, 0, 0, 0}, "0.0.0.0"}, {{2, 1, 0, 0}, "2.1.0.0"}};
    int time = 140000;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<uint8_t> block = writeRecordData(record, BlockForm::Database).value();
        std::copy(std::begin(c.bytes), std::end(c.bytes), block.begin() + 33);
        QFile data(rootPath + "/version.dat");
        ASSERT_TRUE(data.open(QIODevice::WriteOnly));
        data.write(reinterpret_cast<const char *>(block.data()), qint64(block.size()));
        data.close();
        kartex.send("record scan 20261213 " + QString::number(++time) + " " + data.fileName());
        EXPECT_TRUE(kartex.expect("record scan").endsWith(" saved"));
        QFile::remove(log);

        kartex.send("start " + viewer + " /log --screenshot " + rootPath + "/version.png");
        const QString started = kartex.expect("started");
        ASSERT_TRUE(started.startsWith("started "));
        EXPECT_EQ(kartex.expect("satellite ready"), "satellite ready");
        ASSERT_TRUE(test::waitUntil([&] { return ended(started.mid(8).toLongLong()); }, 60000));
        const QStringList texts = logTexts(log);
        const qsizetype version = texts.indexOf(QString("QDB: load data version = ") + c.text);
        const qsizetype refused = texts.indexOf("QDB: The stored data of the record cannot be read.");
        EXPECT_GE(version, 0) << texts.join("\n").toStdString();
        EXPECT_GT(refused, version) << texts.join("\n").toStdString();
    }
}

// Started by a database program that runs in the user's locale, the viewer
// speaks its language: the window and the printed page, with its labels,
// report caption, footer and long date (both kept as pictures in the build
// tree).
TEST(Program, SpeaksTheLanguageOfTheUsersLocale)
{
    const struct {
        const char *locale;
        const char *name;
        QStringList printed;  // on the page
        QStringList foreign;  // never on the page
    } cases[] = {
        {"cs_CZ.UTF-8", "czech", {"Jméno:", "Rodné číslo:", "Popis", "13. prosince 2026", "Vytištěno programem"},
         {"Name:", "Birth number:", "Report", "December", "Printed by"}},
        {"C", "english", {"Name:", "Birth number:", "Report", "December 13, 2026", "Printed by"},
         {"Jméno", "Rodné", "Popis", "prosince", "Vytištěno"}},
    };
    QDir().mkpath(IMAGORA_SCREENSHOTS);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tavro::test::ScopedEnv env;
        env.set("LC_ALL", c.locale);
        const QString db = rootPath + "/db-" + c.name;
        QDir().mkpath(db);
        test::Kartex kartex({"--database", db});
        ASSERT_FALSE(kartex.expect("patient 1").isEmpty());
        storeHandRecord(kartex, "language.dat");

        const QString shot = QString(IMAGORA_SCREENSHOTS) + "/viewer_" + c.name + ".png";
        const QString pdf = rootPath + "/page-" + c.name + ".pdf";
        QFile::remove(shot);
        kartex.send("start " + QString(IMAGORA_FOLDER) + "/imagora_scan --print " + pdf + " --screenshot " + shot);
        const QString started = kartex.expect("started");
        ASSERT_TRUE(started.startsWith("started "));
        EXPECT_EQ(kartex.expect("satellite ready"), "satellite ready");
        ASSERT_TRUE(test::waitUntil([&] { return ended(started.mid(8).toLongLong()); }, 60000));
        EXPECT_FALSE(QImage(shot).isNull());
        EXPECT_FALSE(test::pdfPage(pdf, 1, 60, QString(IMAGORA_SCREENSHOTS) + "/print_" + c.name).isNull());
        const QString page = test::pdfText(pdf, 1);
        for (const QString &text : c.printed)
            EXPECT_TRUE(page.contains(text)) << text.toStdString() << " not in\n" << page.toStdString();
        for (const QString &text : c.foreign)
            EXPECT_FALSE(page.contains(text)) << text.toStdString() << " in\n" << page.toStdString();
    }
}

}  // namespace
}  // namespace imagora

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // A run that only lists the tests starts nothing: no application, no
    // libraries, no files.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    tavro::test::TempRoot root;
    imagora::rootPath = QString::fromStdString(root.path());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
