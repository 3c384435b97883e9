// A satellite and the stand-in database program: real processes on one
// workplace zone. This test program is the satellite; it loads only the
// shared library, as the viewer does.
#include "support/child_process.h"
#include "tavrolib/c00_frame.h"
#include "tavrolib/c01_zone.h"
#include "tavrolib/c03_header.h"
#include "tavrolib/c05_database.h"
#include "tavrolib/c06_records.h"
#include "tavrolib/tavro_windows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <string>
#include <vector>

namespace {

using tavro::test::ChildProcess;

constexpr uint8_t kViewerAppId = 18;
constexpr int32_t kSurname = 128;
constexpr int32_t kPatientPart = 1;

struct Satellite {
    std::vector<intptr_t> codes;
    std::string surnameAtChange;
};

std::string surname()
{
    const char *text = C03_StrGetHlav(kSurname);
    return text ? text : "";
}

// On a patient change the satellite refreshes its private copy's patient
// part, as the viewer does.
TavroBool satelliteProc(void *context, TavroWindow, uint32_t message, uintptr_t wParam, intptr_t lParam,
                        intptr_t *result)
{
    if (message != C01_GetMsgIdent() || !C01_GetMsgSpec_AppMsg(wParam))
        return 0;
    auto &satellite = *static_cast<Satellite *>(context);
    satellite.codes.push_back(lParam);
    if (C05_GetMsgs_PatientChange(lParam)) {
        C03_HlavCopySharedToPrivate(kPatientPart);
        satellite.surnameAtChange = surname();
    }
    *result = 0;
    return 1;
}

// Handles this program's window messages until `done` or five seconds.
template <class Done>
bool pumpUntil(Done done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        pollfd fd{Tavro_MessageFd(), POLLIN, 0};
        ::poll(&fd, 1, 50);
        Tavro_DispatchMessages();
    }
    return true;
}

TEST(StandIn, SatelliteAndDatabaseProgram)
{
    ASSERT_EQ(C05_DataBaseIsRunning(0), 0);
    const std::string database = std::string(std::getenv("TAVRO_ROOT")) + "/practice-db";
    std::filesystem::create_directories(database);
    ChildProcess kartex(TAVRO_KARTEX, {"--workplace", "Reception", "--database", database});
    ASSERT_EQ(kartex.readLine().rfind("ready ", 0), 0u);
    ASSERT_EQ(kartex.readLine(), "patient 1 Novakova");
    EXPECT_EQ(C05_DataBaseIsRunning(0), 1);

    // The satellite attaches with a private copy and takes the patient part.
    ASSERT_EQ(C03_HlavickaOpen(kViewerAppId, 1, 1), 2);
    EXPECT_EQ(surname(), "Novakova");
    EXPECT_EQ(std::string(C06_GetDbPath(0)), database + "/");

    Satellite satellite;
    TavroWindow window = Tavro_WindowCreate("TViewer", "viewer", satelliteProc, &satellite);
    ASSERT_NE(window, 0u);
    ASSERT_EQ(C05_RegisterToDatabase(window, 1), 1);
    EXPECT_EQ(kartex.readLine(), "satellite ready");

    // A notice is shown and taken before the send returns.
    ASSERT_EQ(C05_MsgToDBase_Upozorneni(0, "Lab results arrived", 0, 1), 1);
    EXPECT_EQ(kartex.readLine(), "notice 10 Lab results arrived");
    EXPECT_STREQ(C01_GetAppWMString(), "");

    ASSERT_EQ(C05_MsgToDBase_DataActionX(6), 1);
    EXPECT_EQ(kartex.readLine(), "refresh 1 1");

    C01_SendAppWM(C01_GetOpeningAppHWnd(), static_cast<uint8_t>(C05_GetMsgs_DbShow(0)));
    EXPECT_EQ(kartex.readLine(), "shown");

    // The database program changes the patient; the private copy follows.
    // (A satellite that registers while the first patient is announced may
    // get that notice too.)
    satellite.surnameAtChange.clear();
    kartex.sendLine("patient 2");
    ASSERT_TRUE(pumpUntil([&] { return !satellite.surnameAtChange.empty(); }));
    EXPECT_EQ(satellite.surnameAtChange, "Dvorak");
    EXPECT_EQ(kartex.readLine(), "patient 2 Dvorak");

    kartex.sendLine("quit");
    EXPECT_EQ(kartex.wait(), 0);
    EXPECT_EQ(C05_DataBaseIsRunning(0), 0);

    // Asking never claimed the mark: a database program starts again.
    C03_HlavickaClose();
    ChildProcess again(TAVRO_KARTEX, {});
    EXPECT_EQ(again.readLine().rfind("ready ", 0), 0u);
    again.sendLine("quit");
    EXPECT_EQ(again.wait(), 0);
}

TEST(StandIn, RefusesASecondDatabaseProgram)
{
    ChildProcess first(TAVRO_KARTEX, {});
    ASSERT_EQ(first.readLine().rfind("ready ", 0), 0u);
    ChildProcess second(TAVRO_KARTEX, {});
    EXPECT_EQ(second.readLine(), "");
    EXPECT_EQ(second.wait(), 3);
    first.sendLine("quit");
    EXPECT_EQ(first.wait(), 0);
}

}  // namespace
