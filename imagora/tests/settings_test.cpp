// The settings file, the window placement record and the program's kind.
#include "core/program.h"
#include "core/settings.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QFile>

namespace imagora {
namespace {

// This settings API takes only the file path. The round trip covers paths, the clear flag, the
// interval, the placement bytes and the exam list with its index.
TEST(Settings, WrittenSettingsReadBack)
{
    tavro::test::TempRoot root;
    const QString file = QString::fromStdString(root.path()) + "/imagora@u.ini";
    Settings s;
    s.tempPath = "/data/temp";
    s.dataPath = "/data/scanner out";
    s.clearData = true;
    s.checkInterval = 250;
    s.windowState = encodePlacement({QRect(10, 20, 800, 600), true});
    s.exams = {"RTG hrudníku", "Sono břicha"};
    s.examIndex = 1;
    ASSERT_TRUE(writeSettings(file, s));
    const Settings back = readSettings(file);
    EXPECT_EQ(back.tempPath, s.tempPath);
    EXPECT_EQ(back.dataPath, s.dataPath);
    EXPECT_TRUE(back.clearData);
    EXPECT_EQ(back.checkInterval, 250);
    EXPECT_EQ(back.windowState, s.windowState);
    EXPECT_EQ(back.exams, s.exams);
    EXPECT_EQ(back.examIndex, 1);
}

TEST(Settings, DefaultsAndTheWatchIntervalFloor)
{
    tavro::test::TempRoot root;
    const QString file = QString::fromStdString(root.path()) + "/imagora@u.ini";
    QFile ini(file);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The interval 5 is raised to the floor of 100. The stored window state is not taken and reads
    // empty.
    ini.write("[SETTING]\r\nCheckInterval=5\r\n[APPLICATION]\r\nCtrlWindowState=2C00zz\r\n");
    ini.close();
    const Settings s = readSettings(file);
    EXPECT_EQ(s.checkInterval, 100);
    EXPECT_TRUE(s.windowState.isEmpty());
    EXPECT_FALSE(s.clearData);
    EXPECT_TRUE(s.dataPath.isEmpty());
}

TEST(Placement, OnlyASoundRecordIsApplied)
{
    // The record must be exactly 44 bytes. Each bad case changes its size or one four-byte field,
    // using the same offsets as the record tests.
    const QByteArray good = encodePlacement({QRect(30, 40, 900, 700), false});
    ASSERT_EQ(good.size(), 44);
    const std::optional<Placement> read = decodePlacement(good);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->normal, QRect(30, 40, 900, 700));
    EXPECT_FALSE(read->maximised);

    auto with = [&](int at, int32_t value) {
        QByteArray b = good;
        std::memcpy(b.data() + at, &value, 4);
        return b;
    };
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

TEST(Program, KindFromTheFileName)
{
    const struct {
        const char *name, *kind;
    } cases[] = {{"imagora_radi", "radi"}, {"imagora_usg", "usg"}, {"imagora_scan", "scan"},
                 {"imagora", ""},          {"imagora_sonograf", "sono"}, {"imagora_x.bin", "x"},
                 {"a_b_c", "b_c"}};
    for (const auto &c : cases)
        EXPECT_EQ(kindFromName(c.name), c.kind) << c.name;
    // The instance name is made from the lowercased program name. The identity keeps only the file
    // name of the path.
    EXPECT_EQ(instanceName("Imagora_RADI"), "TAVRO_imagora_radi_IS_RUNNING");
    EXPECT_EQ(programIdentity("/opt/TAVRO/imagora/imagora_usg").name, "imagora_usg");
}

}  // namespace
}  // namespace imagora
