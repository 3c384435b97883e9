/* Module C05, messages with the database program: one vocabulary of
 * application messages between the satellites and the practice's database
 * program.
 *
 * An application message is the suite's registered window message
 * (C01_GetMsgIdent) with wParam 1 and lParam a one-byte code; a text, when
 * the message has one, travels in the zone's message text
 * (C01_GetAppWMString). A satellite registers its window in slot 0 of the
 * zone; messages without a target go to every registered window, slot 0
 * first, and then to the window of the program that created the zone.
 *
 * A receiver recognises an application message by its number and
 * C01_GetMsgSpec_AppMsg(wParam), then tests lParam with the C05_GetMsgs_
 * functions below, reads a text with C01_GetAppWMString and takes it with
 * C05_MsgResetWMString. */
#ifndef TAVROLIB_C05_DATABASE_H
#define TAVROLIB_C05_DATABASE_H

#include "tavrolib/export.h"

#include <stdint.h>

/* ---- Message codes -----------------------------------------------------
 * Each C05_GetMsgs_ function returns its code when `lParam` is 0 (asking
 * for the code) or equals the code compared as a signed byte, else 0. */

TAVRO_API int32_t C05_GetMsgs_Upozorneni(intptr_t lParam);      /* 10 notice text */
TAVRO_API int32_t C05_GetMsgs_Varovani(intptr_t lParam);        /* 11 warning text */
TAVRO_API int32_t C05_GetMsgs_Napomenuti(intptr_t lParam);      /* 12 admonition text */
TAVRO_API int32_t C05_GetMsgs_DbMinimize(intptr_t lParam);      /* 50 */
TAVRO_API int32_t C05_GetMsgs_DbLock(intptr_t lParam);          /* 60 */
TAVRO_API int32_t C05_GetMsgs_DbUnlock(intptr_t lParam);        /* 61 */
TAVRO_API int32_t C05_GetMsgs_DbAddRecord(intptr_t lParam);     /* 70 */
TAVRO_API int32_t C05_GetMsgs_DbAddHeadRecord(intptr_t lParam); /* 71 */
TAVRO_API int32_t C05_GetMsgs_AppActivation(intptr_t lParam);   /* 72 */
TAVRO_API int32_t C05_GetMsgs_PatientChange(intptr_t lParam);   /* 73 */
TAVRO_API int32_t C05_GetMsgs_RecordChange(intptr_t lParam);    /* 74 */
TAVRO_API int32_t C05_GetMsgs_UsrSaveOk(intptr_t lParam);       /* 75 */
TAVRO_API int32_t C05_GetMsgs_UsrSaveErr(intptr_t lParam);      /* 76 */
TAVRO_API int32_t C05_GetMsgs_AppGetData(intptr_t lParam);      /* 78 */
TAVRO_API int32_t C05_GetMsgs_NewAppReady(intptr_t lParam);     /* 80 */
TAVRO_API int32_t C05_GetMsgs_UsrPathFileReq(intptr_t lParam);  /* 81 */
TAVRO_API int32_t C05_GetMsgs_DbLoadFileInfo(intptr_t lParam);  /* 82 */
TAVRO_API int32_t C05_GetMsgs_UsrLoadFileReq(intptr_t lParam);  /* 84 */
TAVRO_API int32_t C05_GetMsgs_AppShow(intptr_t lParam);         /* 90 */
TAVRO_API int32_t C05_GetMsgs_AppHide(intptr_t lParam);         /* 91 */
TAVRO_API int32_t C05_GetMsgs_DbShow(intptr_t lParam);          /* 92 */
TAVRO_API int32_t C05_GetMsgs_DbHide(intptr_t lParam);          /* 93 */

/* Data actions: code 100 + x (x 0..4), 105 + x for the same action with the
 * variant flag. The record database sends x 1 after a save, 2 after a
 * delete, 3 after a patient's header was imported. With `lParam` 0 returns
 * 100 + x (as a byte). Otherwise `lParam` must lie in 100..109 (105..109 are
 * reduced by 5 and mark the variant); returns 100 + x when it matches, and
 * then writes the variant flag (0 or 1) through `variant` when given; else 0. */
TAVRO_API int32_t C05_GetMsgs_DbDataActionX(intptr_t lParam, int32_t x, TavroBool *variant);

/* ---- Registration and sending ------------------------------------------ */

/* With `doRegister`: `window` takes slot 0 of the zone's registered windows
 * (a later registration replaces an earlier one), the message text is
 * cleared and NewAppReady is sent. Without: slot 0 is cleared. Always 1.
 * The library unregisters at its stop. */
TAVRO_API TavroBool C05_RegisterToDatabase(TavroWindow window, TavroBool doRegister);

/* Clears the zone's message text: the text was taken. */
TAVRO_API void C05_MsgResetWMString(void);

/* The senders: each does nothing and returns 0 while no zone is active;
 * otherwise sends without a target (C01_SendAppWM) and returns 1. */

/* A text for the user: kind 1 a warning, 2 an admonition, any other a
 * notice, the text (up to 300 characters) in the zone's message text. 0 for
 * a null text, and, with `onlyWhenFree`, while an earlier text still waits.
 * With `activate` the creator's window is brought to the front first. */
TAVRO_API TavroBool C05_MsgToDBase_Upozorneni(int32_t kind, const char *text, TavroBool activate,
                                              TavroBool onlyWhenFree);
/* NewAppReady (80). */
TAVRO_API TavroBool C05_MsgToDBase_NewAppReady(void);
/* Data action `x` (1..4, or 6..9 for the variant): code 100 + x as a byte. */
TAVRO_API TavroBool C05_MsgToDBase_DataActionX(int32_t x);
/* AppGetData (78). */
TAVRO_API TavroBool C05_MsgToApp_GetData(void);

/* Whether the database program runs: its running mark ("TAVRO_DB_IS_RUNNING2";
 * "THIS_MY_APP" in the compiled-in copy) is held by a program. The caller
 * never claims the mark itself, so a database program started later still
 * finds it free; `release` is accepted for callers written for the claiming
 * form and gives up nothing else. */
TAVRO_API TavroBool C05_DataBaseIsRunning(TavroBool release);

#endif
