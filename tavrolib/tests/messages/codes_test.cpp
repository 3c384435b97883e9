// The database vocabulary: message codes and data actions, and the senders
// while no zone is open.
#include "tavrolib/c00_frame.h"
#include "tavrolib/c01_zone.h"
#include "tavrolib/c05_database.h"

#include <gtest/gtest.h>

namespace {

// Pairs a code-test function with the code it should answer. Each function gives back its code for
// 0 or for a value that matches that code, and 0 for any other value.
struct CodeCase {
    int32_t (*test)(intptr_t);
    int32_t code;
};

// Each name is checked four ways: asked with 0, given its own code, given the next number up, and
// given the code plus 256.
TEST(DatabaseCodes, EachNameAnswersItsCodeOrZero)
{
    const CodeCase cases[] = {
        {C05_GetMsgs_Upozorneni, 10}, {C05_GetMsgs_Varovani, 11},     {C05_GetMsgs_Napomenuti, 12},
        {C05_GetMsgs_DbMinimize, 50}, {C05_GetMsgs_DbLock, 60},        {C05_GetMsgs_DbUnlock, 61},
        {C05_GetMsgs_DbAddRecord, 70}, {C05_GetMsgs_DbAddHeadRecord, 71}, {C05_GetMsgs_AppActivation, 72},
        {C05_GetMsgs_PatientChange, 73}, {C05_GetMsgs_RecordChange, 74}, {C05_GetMsgs_UsrSaveOk, 75},
        {C05_GetMsgs_UsrSaveErr, 76}, {C05_GetMsgs_AppGetData, 78},    {C05_GetMsgs_NewAppReady, 80},
        {C05_GetMsgs_UsrPathFileReq, 81}, {C05_GetMsgs_DbLoadFileInfo, 82}, {C05_GetMsgs_UsrLoadFileReq, 84},
        {C05_GetMsgs_AppShow, 90}, {C05_GetMsgs_AppHide, 91},          {C05_GetMsgs_DbShow, 92},
        {C05_GetMsgs_DbHide, 93},
    };
    for (const CodeCase &c : cases) {
        SCOPED_TRACE(c.code);
        // Passing 0 asks for the number itself, so a caller can get a code without spelling it
        // out.
        EXPECT_EQ(c.test(0), c.code);
        EXPECT_EQ(c.test(c.code), c.code);
        // A neighbouring value must not match. For 10, the value 11 returns 0, even though 11 is
        // another valid code.
        EXPECT_EQ(c.test(c.code + 1), 0);
        // Compared as a signed byte: the same low byte is the same code.
        EXPECT_EQ(c.test(c.code + 256), c.code);
    }
}

// Row {106, 1, 101, 1} means code 106 carries data action 1 with the variant, so the answer is 101
// and the variant is 1. Row {0, 3, 103, 7} asks for the code of action 3 and leaves the variant
// alone. Row {109, 4, 104, 1} is action 4 plus the variant. Rows that don't match answer 0.
TEST(DatabaseCodes, DataActionsWithAndWithoutTheVariant)
{
    struct Case {
        intptr_t lParam;
        int32_t x;
        int32_t expected;
        TavroBool variant;
    } const cases[] = {
        {106, 1, 101, 1}, {101, 1, 101, 0}, {99, 1, 0, 7}, {0, 3, 103, 7},
        {110, 0, 0, 7},   {104, 4, 104, 0}, {109, 4, 104, 1}, {102, 1, 0, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lParam);
        // Seeded with 7, so a variant the call leaves untouched stays visible as 7.
        TavroBool variant = 7;
        EXPECT_EQ(C05_GetMsgs_DbDataActionX(c.lParam, c.x, &variant), c.expected);
        EXPECT_EQ(variant, c.variant);
    }
    // A null variant pointer is accepted both when asking for a code and when matching one.
    EXPECT_EQ(C05_GetMsgs_DbDataActionX(0, 3, nullptr), 103);
    EXPECT_EQ(C05_GetMsgs_DbDataActionX(106, 1, nullptr), 101);
}

TEST(DatabaseCodes, NothingIsSentWithoutAZone)
{
    // Every check below needs this. With a zone open, the senders would deliver and return 1.
    ASSERT_FALSE(C01_Active());
    EXPECT_EQ(C05_MsgToDBase_NewAppReady(), 0);
    EXPECT_EQ(C05_MsgToDBase_DataActionX(1), 0);
    EXPECT_EQ(C05_MsgToApp_GetData(), 0);
    EXPECT_EQ(C05_MsgToDBase_Upozorneni(0, "text", 0, 0), 0);
    // Registration still answers 1 without a zone, unlike the senders above.
    EXPECT_EQ(C05_RegisterToDatabase(0, 0), 1);
}

// The compiled-in copy's running mark is "THIS_MY_APP".
TEST(DatabaseRunning, AskingNeverClaimsTheMark)
{
    EXPECT_EQ(C05_DataBaseIsRunning(0), 0);
    EXPECT_EQ(C05_DataBaseIsRunning(1), 0);
    EXPECT_EQ(C00_TestApplicationRunning("THIS_MY_APP"), 0);
    // A database program starting now finds the mark free and takes it.
    EXPECT_EQ(C00_ApplicationIsRunning("THIS_MY_APP", 0), 0);
    EXPECT_EQ(C05_DataBaseIsRunning(0), 1);
    // Passing 1 gives the mark back, so later tests find it free.
    C00_ApplicationIsRunning("THIS_MY_APP", 1);
}

}  // namespace
