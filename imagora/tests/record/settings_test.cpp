// The settings file, the shipped defaults, the window placement record and
// the work folder.
#include "record/ini_merge.h"
#include "record/settings.h"
#include "record/work_folder.h"
#include "linked_ini.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <vector>

#include <unistd.h>

namespace imagora {
namespace {

// Reads the whole file as Latin-1 text, or returns the marker "(missing)" when it cannot be
// opened, so a file that was never made fails the comparison visibly instead of matching an empty
// expectation.
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString("(missing)");
}

// The text is written byte for byte, so CR LF or bare LF line ends in the literals reach the file
// as given. The ASSERT_TRUE inside this void helper returns only from the helper; the calling test
// goes on.
void writeText(const QString &path, const char *text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Each field is set away from its default before the round trip. Names with Czech letters and
// spaces check that text survives writing and reading unchanged.
TEST(Settings, WrittenSettingsReadBack)
{
    tavro::test::TempRoot root;
    const QString file = QString::fromStdString(root.path()) + "/imagora@u.ini";
    Settings s;
    s.tempPath = "/data/temp";
    s.dataPath = "/data/scanner out";
    s.clearData = true;
    s.checkInterval = 250;
    // The window state is kept as the encoded placement bytes and compared byte for byte after
    // reading.
    s.windowState = encodePlacement({QRect(10, 20, 800, 600), true});
    s.exams = {"RTG hrudníku", "Sono břicha"};
    s.examIndex = 1;
    s.printer = "Laser v ordinaci";
    s.rememberPrinter = true;
    s.invertPrint = true;
    s.maskPrint = false;
    s.printPlace = {30, 40};
    s.foilLock = false;
    // Presets come back in the order written: index 1 is "Mozek", and index 0 keeps its centre and
    // width.
    s.windowPresets = {{"Mediastinum", 50, 350}, {"Mozek", 40, 80}};
    ASSERT_TRUE(writeSettings(test::linkedIni, file, s));
    const Settings back = readSettings(test::linkedIni, file);
    EXPECT_EQ(back.tempPath, s.tempPath);
    EXPECT_EQ(back.dataPath, s.dataPath);
    EXPECT_TRUE(back.clearData);
    EXPECT_EQ(back.checkInterval, 250);
    EXPECT_EQ(back.windowState, s.windowState);
    EXPECT_EQ(back.exams, s.exams);
    EXPECT_EQ(back.examIndex, 1);
    EXPECT_EQ(back.printer, s.printer);
    EXPECT_TRUE(back.rememberPrinter);
    EXPECT_TRUE(back.invertPrint);
    EXPECT_FALSE(back.maskPrint);
    EXPECT_EQ(back.printPlace, QPoint(30, 40));
    EXPECT_FALSE(back.foilLock);
    ASSERT_EQ(back.windowPresets.size(), 2u);
    EXPECT_EQ(back.windowPresets[1].name, "Mozek");
    EXPECT_EQ(back.windowPresets[0].centre, 50);
    EXPECT_EQ(back.windowPresets[0].width, 350);
}

// The PACS nodes come back in their order with every field; the viewer's
// own AE title, port and time-outs too.
TEST(Settings, PacsNodesReadBack)
{
    tavro::test::TempRoot root;
    const QString file = QString::fromStdString(root.path()) + "/imagora@u.ini";
    Settings s;
    s.pacs.aeTitle = "ORDINACE";
    s.pacs.receivePort = 4006;
    s.pacs.connectSeconds = 3;
    s.pacs.responseSeconds = 120;
    // The second node has an empty certificate path ({}), so an empty field must round-trip too.
    // The first path holds a space.
    s.pacs.nodes = {{"Nemocnice Č. Budějovice", "NEMCB", "pacs.nemcb.cz", 11112, "/etc/ssl/nemcb ca.pem"},
                    {"Vlastní archiv", "ORTHANC", "127.0.0.1", 4242, {}}};
    s.pacs.node = 1;
    ASSERT_TRUE(writeSettings(test::linkedIni, file, s));
    const PacsSettings back = readSettings(test::linkedIni, file).pacs;
    EXPECT_EQ(back.aeTitle, "ORDINACE");
    EXPECT_EQ(back.receivePort, 4006);
    EXPECT_EQ(back.connectSeconds, 3);
    EXPECT_EQ(back.responseSeconds, 120);
    EXPECT_EQ(back.nodes, s.pacs.nodes);
    EXPECT_EQ(back.node, 1);
}

// Values a hand-edited file may hold: out-of-range numbers take their
// defaults, a node without AE title or host is left out, a node without a
// name is called by its AE title, the chosen node stays among them.
TEST(Settings, PacsValuesOutOfRangeFallBack)
{
    tavro::test::TempRoot root;
    const QString file = QString::fromStdString(root.path()) + "/imagora@u.ini";
    // Worked cases: the 22-character AE title gives "IMAGORA"; port 70000 gives 11113; time-outs 0
    // and -5 give 10 and 30. Node 1 has no name and port 0, so it is called "A" with port 104.
    // Node 2 has no host and is dropped. Node 3 is kept with port 105. Node=7 points past the two
    // nodes kept and reads as 1.
    writeText(file, "[PACS]\r\nAeTitle=MUCH-TOO-LONG-AE-TITLE\r\nReceivePort=70000\r\nConnectTimeout=0\r\n"
                    "ResponseTimeout=-5\r\nNodes=3\r\nNode=7\r\nNode1Ae=A\r\nNode1Host=h\r\nNode1Port=0\r\n"
                    "Node2Name=No host\r\nNode2Ae=B\r\nNode3Ae=C\r\nNode3Host=k\r\nNode3Port=105\r\n");
    const PacsSettings p = readSettings(test::linkedIni, file).pacs;
    EXPECT_EQ(p.aeTitle, "IMAGORA");
    EXPECT_EQ(p.receivePort, 11113);
    EXPECT_EQ(p.connectSeconds, 10);
    EXPECT_EQ(p.responseSeconds, 30);
    ASSERT_EQ(p.nodes.size(), 2u);
    EXPECT_EQ(p.nodes[0].name, "A");
    EXPECT_EQ(p.nodes[0].port, 104);
    EXPECT_EQ(p.nodes[1].aeTitle, "C");
    EXPECT_EQ(p.nodes[1].port, 105);
    EXPECT_EQ(p.node, 1);
}

// A window preset without a name or with a width below 1 is left out.
TEST(Settings, WindowPresetsThatCannotBeUsedAreLeftOut)
{
    tavro::test::TempRoot root;
    const QString file = QString::fromStdString(root.path()) + "/imagora@u.ini";
    // Of the four entries, 2 has an empty name and 3 has width 0, so both are dropped. Entries 1
    // and 4 stay in order, and 4 keeps its centre of -100: a negative centre is allowed.
    writeText(file, "[WINDOWS]\r\nCount=4\r\nName1=Mediastinum\r\nCentre1=50\r\nWidth1=350\r\n"
                    "Name2=\r\nCentre2=40\r\nWidth2=80\r\nName3=Flat\r\nCentre3=0\r\nWidth3=0\r\n"
                    "Name4=Bone\r\nCentre4=-100\r\nWidth4=2000\r\n");
    const std::vector<WindowPreset> presets = readSettings(test::linkedIni, file).windowPresets;
    ASSERT_EQ(presets.size(), 2u);
    EXPECT_EQ(presets[0].name, "Mediastinum");
    EXPECT_EQ(presets[1].name, "Bone");
    EXPECT_EQ(presets[1].centre, -100);
}

// Every key is written as other programs and earlier versions read it: the
// names byte for byte ("R+G+B", not "R%2BG%2BB"), in their sections, one
// line each, ended with CR LF.
TEST(Settings, EveryKeyIsWrittenByItsName)
{
    tavro::test::TempRoot root;
    const QString file = QString::fromStdString(root.path()) + "/imagora@u.ini";
    // Default Settings{} are enough: every listed key must be written even when it holds its
    // default.
    ASSERT_TRUE(writeSettings(test::linkedIni, file, Settings{}));
    const struct {
        const char *section;
        std::vector<const char *> keys;
    } named[] = {
        {"APPLICATION",
         {"TempPath", "DataPath", "ExePath", "ExeParams", "WaitUntilStop", "SetLeft", "SetTop", "PrintLeft",
          "PrintTop", "AlphaLeft", "AlphaTop", "ClearData", "CtrlWindowState"}},
        {"PICTURE", {"Dokola", "TrueSize", "MaskOn", "Thumbnails"}},
        {"MASK", {"Width", "Color", "User", "Shape"}},
        {"SETTING", {"CheckInterval", "ReportMaxLines"}},
        {"EXAMS", {"List", "Index"}},
        {"PRINT", {"Remember", "Printer", "InvertPrint", "BrightPrint", "MaskPrint", "CharSet"}},
        {"ALPHABLEND", {"Trans", "Red", "Green", "Blue", "AlphaBlend", "MaskVisible", "R+G+B"}},
        {"PACS", {"AeTitle", "ReceivePort", "ConnectTimeout", "ResponseTimeout", "Nodes", "Node"}},
        {"WINDOWS", {"Count"}},
    };
    // Each expected entry is "SECTION/key". Sorting both lists before comparing checks which keys
    // appear and how often, so a key written twice fails. It does not check their order within a
    // section.
    QList<QByteArray> expected;
    for (const auto &n : named)
        for (const char *key : n.keys)
            expected << QByteArray(n.section) + "/" + key;

    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // The file must end in CR LF. chopped(1) drops the final '\n' so split yields no empty last
    // piece, and every piece must then end in '\r'.
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    QList<QByteArray> found;
    QByteArray section;
    for (const QByteArray &line : bytes.chopped(1).split('\n')) {
        ASSERT_TRUE(line.endsWith('\r')) << line.toStdString();
        const QByteArray text = line.chopped(1);
        // A bracketed line sets the current section; any other line adds its text before '='. A
        // line with no '=' has indexOf -1, and left(-1) keeps the whole line, so a stray line
        // still shows up as an unexpected entry.
        if (text.startsWith('[') && text.endsWith(']'))
            section = text.mid(1, text.size() - 2);
        else
            found << section + "/" + text.left(text.indexOf('='));
    }
    std::sort(expected.begin(), expected.end());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected) << bytes.toStdString();
}

// A first start shows pictures fitted and videos frame by frame; a file
// that exists without the keys gets the stored defaults, true size and loop.
TEST(Settings, AFirstStartIsFittedAndNotLooping)
{
    tavro::test::TempRoot root;
    const QString file = QString::fromStdString(root.path()) + "/imagora@u.ini";
    // With no file at all, pictures are fitted and videos do not loop. Once a file exists holding
    // only an unrelated MASK key, both read true. So whether the file exists, not whether the keys
    // are present, decides between the two sets of defaults.
    Settings s = readSettings(test::linkedIni, file);
    EXPECT_FALSE(s.trueSize);
    EXPECT_FALSE(s.loop);
    writeText(file, "[MASK]\r\nWidth=2\r\n");
    s = readSettings(test::linkedIni, file);
    EXPECT_TRUE(s.trueSize);
    EXPECT_TRUE(s.loop);
}

// Files of earlier versions: truth values as "true" and "false", and the
// lock of the foil colours under its percent-encoded name until the key is
// written by its own name.
TEST(Settings, FilesOfEarlierVersionsAreRead)
{
    tavro::test::TempRoot root;
    const QString file = QString::fromStdString(root.path()) + "/imagora@u.ini";
    // Each case is written after an "[ALPHABLEND]" header. The lock reads true when nothing is
    // stored. It reads false from "0", from "false" and from the encoded name alone. When both
    // names are present, the plain "R+G+B" wins. The last case adds a [PICTURE] section with bare
    // LF ends and the word "false".
    const struct {
        const char *what;
        const char *lines;
        bool lock, trueSize;
    } cases[] = {
        {"nothing stored", "", true, true},
        {"written as 0", "R+G+B=0\r\n", false, true},
        {"written as false", "R+G+B=false\r\n", false, true},
        {"encoded name", "R%2BG%2BB=false\r\n", false, true},
        {"the name wins", "R%2BG%2BB=false\r\nR+G+B=1\r\n", true, true},
        {"truth words", "[PICTURE]\nTrueSize=false\n", true, false},
    };
    for (const auto &c : cases) {
        QFile::remove(file);
        writeText(file, (QByteArray("[ALPHABLEND]\r\n") + c.lines).constData());
        const Settings s = readSettings(test::linkedIni, file);
        EXPECT_EQ(s.foilLock, c.lock) << c.what;
        EXPECT_EQ(s.trueSize, c.trueSize) << c.what;
    }
    // Written again, the key has its name and its value.
    ASSERT_TRUE(writeSettings(test::linkedIni, file, readSettings(test::linkedIni, file)));
    EXPECT_FALSE(readSettings(test::linkedIni, file).trueSize);
    // With only the encoded name stored, the rewrite must put the plain name with the value 0, on
    // its own CR LF line, and the lock must still read false.
    writeText(file, "[ALPHABLEND]\r\nR%2BG%2BB=false\r\n");
    ASSERT_TRUE(writeSettings(test::linkedIni, file, readSettings(test::linkedIni, file)));
    EXPECT_TRUE(readText(file).contains("\r\nR+G+B=0\r\n")) << readText(file).toStdString();
    EXPECT_FALSE(readSettings(test::linkedIni, file).foilLock);
}

TEST(Settings, DefaultsAndTheWatchIntervalFloor)
{
    tavro::test::TempRoot root;
    const QString file = QString::fromStdString(root.path()) + "/imagora@u.ini";
    // CheckInterval=5 is below the floor and reads as 100. The CtrlWindowState value is not taken,
    // so the state reads empty. Every other field shows its default.
    QFile ini(file);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[SETTING]\r\nCheckInterval=5\r\n[APPLICATION]\r\nCtrlWindowState=2C00zz\r\n");
    ini.close();
    const Settings s = readSettings(test::linkedIni, file);
    EXPECT_EQ(s.checkInterval, 100);
    EXPECT_TRUE(s.windowState.isEmpty());
    EXPECT_FALSE(s.clearData);
    EXPECT_TRUE(s.dataPath.isEmpty());
    // Printed positive, with the marks.
    EXPECT_FALSE(s.invertPrint);
    EXPECT_TRUE(s.maskPrint);
    EXPECT_FALSE(s.brightPrint);
    EXPECT_FALSE(s.rememberPrinter);
    // The print character set defaults to 238.
    EXPECT_EQ(s.printCharSet, 238);
}

// Cases: With nothing shipped, the user file stays as it was. With no user file, the shipped file
// becomes it. A shipped key replaces the user's value in place, keeping its neighbours and a
// same-named key in another section. A section header matches regardless of case ("[b]" finds
// "[B]"), and a new key goes right after that header. A missing section is appended, and bare LF
// ends come out as CR LF. A key is looked for only within its own section.
TEST(Settings, ShippedDefaultsWinOverTheUsersValues)
{
    tavro::test::TempRoot root;
    const QString source = QString::fromStdString(root.path()) + "/shipped.ini";
    const QString target = QString::fromStdString(root.path()) + "/user.ini";
    const struct {
        const char *what;
        const char *shipped;  // null: no shipped file
        const char *user;     // null: no user file yet
        const char *merged;
    } cases[] = {
        {"nothing shipped", nullptr, "[A]\r\nx=1\r\n", "[A]\r\nx=1\r\n"},
        {"no user file", "[A]\r\nx=2\r\n", nullptr, "[A]\r\nx=2\r\n"},
        {"a key replaced in place", "[A]\r\nx=2\r\n", "[A]\r\nw=0\r\nx=1\r\ny=3\r\n[B]\r\nx=9\r\n",
         "[A]\r\nw=0\r\nx=2\r\ny=3\r\n[B]\r\nx=9\r\n"},
        {"a key inserted after its header", "[b]\r\nnew=5\r\n", "[A]\r\nx=1\r\n[B]\r\nold=4\r\n",
         "[A]\r\nx=1\r\n[B]\r\nnew=5\r\nold=4\r\n"},
        {"a section appended", "[C]\r\nc=1\r\nd=2\r\n", "[A]\nx=1\n", "[A]\r\nx=1\r\n[C]\r\nc=1\r\nd=2\r\n"},
        {"a key of the next section is not taken", "[A]\r\nk=new\r\n", "[A]\r\n[B]\r\nk=b\r\n",
         "[A]\r\nk=new\r\n[B]\r\nk=b\r\n"},
    };
    for (const auto &c : cases) {
        QFile::remove(source);
        QFile::remove(target);
        if (c.shipped)
            writeText(source, c.shipped);
        if (c.user)
            writeText(target, c.user);
        // mergeDefaults reports success in every case, including when nothing is shipped.
        EXPECT_TRUE(mergeDefaults(source, target)) << c.what;
        EXPECT_EQ(readText(target), c.merged) << c.what;
    }
}

TEST(Placement, OnlyASoundRecordIsApplied)
{
    // A sound record is exactly 44 bytes and decodes back to the same rectangle and maximised
    // flag.
    const QByteArray good = encodePlacement({QRect(30, 40, 900, 700), false});
    ASSERT_EQ(good.size(), 44);
    const std::optional<Placement> read = decodePlacement(good);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->normal, QRect(30, 40, 900, 700));
    EXPECT_FALSE(read->maximised);

    // Copies the good record and overwrites the four bytes at `at` with `value` in native byte
    // order. Each bad record then differs from a sound one in a single field.
    auto with = [&](int at, int32_t value) {
        QByteArray b = good;
        std::memcpy(b.data() + at, &value, 4);
        return b;
    };
    // Rejections: any size other than 44; a changed first field; bytes all 0xFF; the field at 28
    // set very far out or to the most negative int32; and the field at 36 set to 0 or 60.
    const struct {
        const char *what;
        QByteArray record;
    } bad[] = {
        {"empty", QByteArray()},
        {"short", good.left(40)},
        {"long", good + QByteArray(4, '\0')},
        {"length byte", with(0, 40)},
        {"garbage", QByteArray(44, '\xFF')},
        {"far away", with(28, 2000000000)},
        {"most negative", with(28, std::numeric_limits<int32_t>::min())},
        {"reversed", with(36, 0)},
        {"too small", with(36, 60)},
    };
    for (const auto &b : bad)
        EXPECT_FALSE(decodePlacement(b.record)) << b.what;
}

TEST(WorkFolder, PrivatePerUserAndProgram)
{
    tavro::test::TempRoot root;
    const QString base = QString::fromStdString(root.path());
    QString error;
    // Two programs get two distinct folders. The scan folder sits in "Imagora" under the base and
    // grants no read to group or others and no write to others.
    const QString scan = prepareWorkFolder(base, "imagora_scan", error);
    const QString usg = prepareWorkFolder(base + "/Imagora", "imagora_usg", error);
    ASSERT_FALSE(scan.isEmpty()) << error.toStdString();
    ASSERT_FALSE(usg.isEmpty()) << error.toStdString();
    EXPECT_NE(scan, usg);
    EXPECT_EQ(QFileInfo(scan).path(), base + "/Imagora");
    EXPECT_EQ(QFileInfo(scan).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);

    // Emptying takes the files, never what a link points to.
    QFile(base + "/outside.txt").open(QIODevice::WriteOnly);
    QFile(scan + "/item.jpg").open(QIODevice::WriteOnly);
    QFile::link(base + "/outside.txt", scan + "/link.jpg");
    // emptyFolder returns 0 here. It removes the regular file and the link itself, and leaves the
    // file the link points to in place.
    EXPECT_EQ(emptyFolder(scan), 0);
    EXPECT_TRUE(QDir(scan).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System));
    EXPECT_TRUE(QFile::exists(base + "/outside.txt"));

    // A link in place of the folder is refused, and nothing is emptied through it.
    QDir().mkpath(base + "/elsewhere");
    QFile(base + "/elsewhere/keep.jpg").open(QIODevice::WriteOnly);
    // The link takes the name the imagora_radi folder would have, made from the scan folder's name
    // by swapping the program part. Preparing must then refuse it, name the program in the error,
    // and leave the linked folder's files alone.
    const QString linked = base + "/Imagora/" + QFileInfo(scan).fileName().replace("imagora_scan", "imagora_radi");
    ASSERT_TRUE(QFile::link(base + "/elsewhere", linked));
    EXPECT_TRUE(prepareWorkFolder(base, "imagora_radi", error).isEmpty());
    EXPECT_TRUE(error.contains("imagora_radi")) << error.toStdString();
    EXPECT_TRUE(QFile::exists(base + "/elsewhere/keep.jpg"));

    // A base that cannot hold the folder names it.
    QFile(base + "/plain").open(QIODevice::WriteOnly);
    EXPECT_TRUE(prepareWorkFolder(base + "/plain", "imagora_scan", error).isEmpty());
    EXPECT_TRUE(error.contains(base + "/plain")) << error.toStdString();
}

}  // namespace
}  // namespace imagora
