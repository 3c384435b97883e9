// The senders of the database vocabulary on a zone of this process, with
// windows made through the library's exported window entry.
#include "support/temp_root.h"
#include "tavrolib/c01_zone.h"
#include "tavrolib/c05_database.h"
#include "tavrolib/library.h"
#include "tavrolib/tavro_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One delivered application message: the target window, the code carried in lParam, and the zone's
// text as it was during delivery.
struct Received {
    TavroWindow window;
    intptr_t code;
    std::string text;
};

// Both windows use this procedure, with context pointing at the fixture's log. Other messages
// return 0 and are left to default handling. Application messages are logged and return 1 with
// result 0.
TavroBool logMessage(void *context, TavroWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam,
                     intptr_t *result)
{
    if (message != C01_GetMsgIdent() || !C01_GetMsgSpec_AppMsg(wParam))
        return 0;
    // The text is copied at delivery because the zone's single text slot is overwritten by the
    // next sender.
    static_cast<std::vector<Received> *>(context)->push_back({window, lParam, C01_GetAppWMString()});
    *result = 0;
    return 1;
}

class DatabaseSenders : public ::testing::Test {
protected:
    // The order matters. The library starts first, the zone opens, both windows exist, and then
    // the database window becomes the opening window that the MsgToDBase senders target.
    void SetUp() override
    {
        ASSERT_EQ(LibraryStartStop(1), 1);
        void *data = nullptr;
        TavroBool shared = 1, privateCopy = 0;
        ASSERT_EQ(C01_OpenShRam(&data, 8192, &shared, &privateCopy, "QDB2HLAVICKA", 1), 1);
        database = Tavro_WindowCreate("TDatabase", "database", logMessage, &log);
        satellite = Tavro_WindowCreate("TSatellite", "satellite", logMessage, &log);
        ASSERT_NE(database, 0u);
        ASSERT_NE(satellite, 0u);
        // Without an opening window, sends to the database program have no target.
        C01_SetOpeningAppHWnd(database);
    }
    // Windows go first, then the library stop, which closes the zone that SetUp opened.
    void TearDown() override
    {
        Tavro_WindowDestroy(satellite);
        Tavro_WindowDestroy(database);
        LibraryStartStop(0);
    }

    tavro::test::TempRoot root;
    std::vector<Received> log;
    TavroWindow database = 0;
    TavroWindow satellite = 0;
};

TEST_F(DatabaseSenders, RegistrationTakesSlotZeroAndAnnouncesTheSatellite)
{
    // A stale text is planted so the test can show that registration clears it.
    C01_SetAppWMString(database, 10, "left over");
    log.clear();
    EXPECT_EQ(C05_RegisterToDatabase(satellite, 1), 1);
    EXPECT_EQ(C01_GetRunningAppHWnd(0), satellite);
    EXPECT_STREQ(C01_GetAppWMString(), "");
    // NewAppReady to every registered window, then to the database program.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].window, satellite);
    EXPECT_EQ(log[1].window, database);
    // 80 is NewAppReady, the same code checked in the codes test.
    EXPECT_EQ(log[1].code, 80);

    // Registering window 0 with 0 empties slot 0 again.
    EXPECT_EQ(C05_RegisterToDatabase(0, 0), 1);
    EXPECT_EQ(C01_GetRunningAppHWnd(0), 0u);
}

TEST_F(DatabaseSenders, CodesOfTheSenders)
{
    EXPECT_EQ(C05_MsgToDBase_DataActionX(6), 1);
    EXPECT_EQ(C05_MsgToDBase_DataActionX(1), 1);
    EXPECT_EQ(C05_MsgToApp_GetData(), 1);
    EXPECT_EQ(C05_MsgToDBase_NewAppReady(), 1);
    std::vector<intptr_t> codes;
    for (const Received &r : log)
        codes.push_back(r.code);
    // The data action carries 100 plus its number, so 6 gives 106 and 1 gives 101. GetData is 78.
    EXPECT_EQ(codes, (std::vector<intptr_t>{106, 101, 78, 80}));
}

TEST_F(DatabaseSenders, TextsByKindAndTheWaitingText)
{
    struct Case {
        int32_t kind;
        intptr_t code;
    } const cases[] = {{0, 10}, {1, 11}, {2, 12}, {7, 10}};
    for (const Case &c : cases) {
        log.clear();
        // Cleared so that each only-when-free send finds the text slot empty.
        C05_MsgResetWMString();
        ASSERT_EQ(C05_MsgToDBase_Upozorneni(c.kind, "Check the patient", 0, 1), 1);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].code, c.code);
        EXPECT_EQ(log[0].text, "Check the patient");
    }
    // Nobody took the last text: with only-when-free nothing is sent.
    log.clear();
    EXPECT_EQ(C05_MsgToDBase_Upozorneni(0, "second", 0, 1), 0);
    EXPECT_TRUE(log.empty());
    EXPECT_STREQ(C01_GetAppWMString(), "Check the patient");
    // With the last argument 0, the send overwrites a text nobody took.
    EXPECT_EQ(C05_MsgToDBase_Upozorneni(0, "second", 0, 0), 1);
    // A null text sends nothing and answers 0.
    EXPECT_EQ(C05_MsgToDBase_Upozorneni(0, nullptr, 0, 0), 0);
}

}  // namespace
