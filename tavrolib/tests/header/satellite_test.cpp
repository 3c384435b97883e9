// A satellite attaches to the header of a creator in another process: it
// sees the creator's patient part and national settings, works on its own
// record part, and sends its changes back.
#include "support/child_process.h"
#include "support/temp_root.h"
#include "tavrolib/c00_time.h"
#include "tavrolib/c01_zone.h"
#include "tavrolib/c03_header.h"
#include "tavrolib/library.h"

#include <gtest/gtest.h>

namespace tavro::test {
namespace {

class SatelliteTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(LibraryStartStop(1), 1); }
    void TearDown() override
    {
        C03_RcIdMode(0);
        C03_HlavickaClose();
        LibraryStartStop(0);
    }
    static std::string ask(ChildProcess &child, const std::string &line)
    {
        child.sendLine(line);
        return child.readLine();
    }
    TempRoot root;
};

TEST_F(SatelliteTest, SeesTheCreatorsPatientPart)
{
    ASSERT_EQ(C03_HlavickaOpen(5, 1, 0), 1);
    EXPECT_EQ(C03_GetHlavickaDexMode(), 1);
    C03_PutPacientJmenoRC("Novak", "Jan", "850101/0001", 0);
    C03_StrPutHlav("EKG", 2048);
    C03_RcIdMode(1);
    C00_SetDateFormat(3);
    C01_SetSharedNational();

    ChildProcess satellite(helperPath("tavro_header_helper"), {});
    ASSERT_TRUE(satellite.started());
    EXPECT_EQ(ask(satellite, "open 18 1 1"), "2 1");
    EXPECT_EQ(ask(satellite, "get 128"), "Novak");
    EXPECT_EQ(ask(satellite, "get 232"), "850101/0001");
    EXPECT_EQ(ask(satellite, "get 2048"), "");  // its own record part starts empty
    EXPECT_EQ(ask(satellite, "rcmode"), "1");
    EXPECT_EQ(ask(satellite, "dateformat"), "3");

    // Its writes stay in its copy until it sends them.
    EXPECT_EQ(ask(satellite, "put 2048 RTG"), "1");
    EXPECT_EQ(ask(satellite, "put 128 Svoboda"), "1");
    EXPECT_STREQ(C03_StrGetHlav(2048), "EKG_");
    EXPECT_EQ(ask(satellite, "toshared 10"), "1");  // the record part, the patient part kept
    EXPECT_STREQ(C03_StrGetHlav(2048), "RTG_");
    EXPECT_STREQ(C03_StrGetHlav(128), "Novak");

    // The creator changes the patient; the satellite refreshes its copy.
    C03_PutPacientJmenoRC("Dvorak", nullptr, nullptr, 0);
    EXPECT_EQ(ask(satellite, "fromshared 9"), "1");
    EXPECT_EQ(ask(satellite, "get 128"), "Dvorak");
    EXPECT_EQ(ask(satellite, "get 2048"), "RTG_");  // flag 8: its record part stays
    EXPECT_EQ(ask(satellite, "fromshared 1"), "1");
    EXPECT_EQ(ask(satellite, "get 2048"), "");

    // Sending the patient part clears the shared record part as asked.
    EXPECT_EQ(ask(satellite, "toshared 1"), "1");
    EXPECT_STREQ(C03_StrGetHlav(2048), "");
    EXPECT_EQ(satellite.wait(), 0);
}

TEST_F(SatelliteTest, WithoutAPrivateCopyTheCopiesDoNothing)
{
    ASSERT_EQ(C03_HlavickaOpen(5, 1, 0), 1);
    C03_StrPutHlav("EKG", 2048);
    EXPECT_TRUE(C03_HlavCopySharedToPrivate(1));
    EXPECT_TRUE(C03_HlavCopyPrivateToShared(1));
    EXPECT_STREQ(C03_StrGetHlav(2048), "EKG_");
    // Opening again is the zone's "already open".
    EXPECT_EQ(C03_HlavickaOpen(5, 0, 1), 3);
    EXPECT_EQ(C03_GetHlavickaDexMode(), 1);
    EXPECT_STREQ(C03_StrGetHlav(2048), "EKG_");
}

TEST_F(SatelliteTest, ZoneOfTheSameNameTooSmallForAHeader)
{
    void *data = nullptr;
    TavroBool shared = 1, priv = 0;
    ChildProcess satellite(helperPath("tavro_header_helper"), {});
    ASSERT_EQ(C01_OpenShRam(&data, 100, &shared, &priv, "QDB2HLAVICKA", 5), 1);
    EXPECT_EQ(ask(satellite, "open 18 1 0"), "0 0");
    EXPECT_EQ(ask(satellite, "get 128"), "<null>");
    C01_CloseShRam();
    EXPECT_EQ(satellite.wait(), 0);
}

}  // namespace
}  // namespace tavro::test
