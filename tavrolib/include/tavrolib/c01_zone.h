/* Module C01, the shared memory zone: the block of memory through which the
 * running programs of one workplace share the current header record, the
 * database paths, the workplace and user names, the creator's national
 * settings and the windows of the programs that take part, and through
 * which they exchange application messages.
 *
 * A zone is one block of `data size` + 2058 bytes: a 2048-byte header, the
 * data area, 10 spare bytes. Integers are little-endian, texts 8-bit and
 * zero-terminated. Header offsets:
 *
 *    0  4  data size                 23 16  change flags (one per slot)
 *    8  1  code of the last message  40  4  window of the creator
 *    9  1  private lock owner        44 64  16 registered windows
 *   10  1  read-only lock owner     108 301 text of the last message
 *   16  4  the suite's message      480 101 workplace name
 *  590 101 user name                700  1  creator's language (0: none)
 *  704  2  language code            708  1  bit 0 24-hour clock, bit 1 ch
 *  709  1  date format              710  1  birth-number mode
 *  711  1  creator's AppId          712  4  veterinary animal filter
 *  716  4  Flags1                   740 301 database path 0
 * 1042 301 database path 1          2048    the data area
 *
 * A named zone is POSIX shared memory of the session (TAVRO_ROOT scopes it),
 * private to the user. It lives exactly as long as one program maps it: the
 * last program to close it removes it, and an opener that finds no live
 * program on it starts a new, empty zone.
 *
 * Each process holds one zone object, created at library start (init flags
 * bit 0) and closed at library stop. Every function works on it; while no
 * zone is open, functions return 0, false or null and change nothing.
 *
 * A program is known in the zone by its AppId, a non-zero byte. Two owner
 * bytes in the header, the private lock and the read-only lock, are the
 * whole protocol between programs: writing functions refuse while another
 * program holds one of them. No operating-system lock guards the zone.
 *
 * A position is a byte offset into the data area; with `asIndex` it is
 * multiplied by the element width (2 for 16-bit values, 4 for 32-bit ones). */
#ifndef TAVROLIB_C01_ZONE_H
#define TAVROLIB_C01_ZONE_H

#include "tavrolib/export.h"

#include <uchar.h>

/* The number of registration slots. */
#define TAVRO_ZONE_SLOTS 16

/* ---- Opening and closing ------------------------------------------------ */

/* Opens the zone `name` with a data area of `dataSize` bytes (1 to 64 MiB).
 *  - With a non-zero `appId` and *shared set: the first program creates the
 *    zone (empty, its main window as the creator's window) and gets 1; a
 *    later one attaches with the smaller of its size and the zone's and gets
 *    2. With *privateCopy set, the data functions work on a copy of the data
 *    area in this process's memory; the header stays shared.
 *  - Otherwise a private block in this process's memory, which no other
 *    program sees: 1, and *shared and *privateCopy become 0.
 * 3 when this process has a zone open already (nothing else changes); 0
 * when the zone could not be opened (a size out of range, a zone of another
 * program whose size does not fit its header). On success *data receives
 * the data area and *shared, *privateCopy the effective choices; each
 * pointer may be null. */
TAVRO_API int32_t C01_OpenShRam(void **data, int32_t dataSize, TavroBool *shared, TavroBool *privateCopy,
                                const char *name, uint8_t appId);
/* 1 when a data area with a size exists. */
TAVRO_API TavroBool C01_Active(void);
/* Closes the zone; 1 when something was released. */
TAVRO_API TavroBool C01_CloseShRam(void);
/* The result of the last open: 0 not open, 1 created or private block,
 * 2 attached, 3 the zone was already open. */
TAVRO_API int32_t C01_GetAllocMode(void);

/* ---- Data area ---------------------------------------------------------- */

/* The size of the data area in bytes; in 16-bit and 32-bit units. */
TAVRO_API int32_t C01_GetLen(void);
TAVRO_API int32_t C01_GetCharLen(void);
TAVRO_API int32_t C01_GetWideLen(void);
TAVRO_API int32_t C01_GetIntLen(void);

/* Values at a position; 0 when the position is outside the data area. */
TAVRO_API uint8_t C01_GetChar(int32_t position, TavroBool asIndex);
TAVRO_API uint16_t C01_GetWideChar(int32_t position, TavroBool asIndex);
TAVRO_API int32_t C01_GetInt(int32_t position, TavroBool asIndex);
/* The text at a position, in the data area itself; null outside it. */
TAVRO_API char *C01_GetString(int32_t position, TavroBool asIndex);
TAVRO_API char16_t *C01_GetWString(int32_t position, TavroBool asIndex);

/* Write a value; 0 when refused (another program's lock, a position outside
 * the data area). A value that differs from the stored one sets every
 * change flag to this program's AppId. */
TAVRO_API TavroBool C01_SetChar(int32_t position, TavroBool asIndex, uint8_t value);
TAVRO_API TavroBool C01_SetWideChar(int32_t position, TavroBool asIndex, uint16_t value);
TAVRO_API TavroBool C01_SetInt(int32_t position, TavroBool asIndex, int32_t value);
/* Write a text character by character, the terminator included, stopping
 * after `maximum` characters (0: no limit; no terminator is then written)
 * or at the end of the data area. 1 when the last character handled was
 * stored; characters stored before a refusal stay. */
TAVRO_API TavroBool C01_SetString(int32_t position, TavroBool asIndex, const char *text, int32_t maximum);
TAVRO_API TavroBool C01_SetWString(int32_t position, TavroBool asIndex, const char16_t *text, int32_t maximum);

/* Ranges first..last inclusive, valid when 0 <= first < last < data size.
 * Clear the zone's data area / this process's data (its private copy when
 * it has one; that is never refused); copy between the zone's data area and
 * the private copy (only with a private copy; copying into the zone is
 * refused under another program's locks). 1 when done. */
TAVRO_API TavroBool C01_ClearPrivateZone(int32_t first, int32_t last);
TAVRO_API TavroBool C01_ClearSharedZone(int32_t first, int32_t last);
TAVRO_API TavroBool C01_SharedZoneToPrivate(int32_t first, int32_t last);
TAVRO_API TavroBool C01_PrivateZoneToShared(int32_t first, int32_t last);

/* ---- Locks and change flags --------------------------------------------- */

/* Take (1) or give up (0) the private or the read-only lock; 0 while
 * another program holds the private lock. */
TAVRO_API TavroBool C01_SetPrivate(TavroBool on);
TAVRO_API TavroBool C01_SetReadOnly(TavroBool on);
/* 1 when another program holds the lock. Without `forShared` and with a
 * private copy in use, 0: the private copy is this program's alone. */
TAVRO_API TavroBool C01_GetPrivate(TavroBool forShared);
TAVRO_API TavroBool C01_GetReadOnly(TavroBool forShared);

/* 1 sets every change flag to this program's AppId, 0 clears them. */
TAVRO_API void C01_SetChange(TavroBool changed);
/* 1 when slot `slot`'s change flag names another program; with `clear` all
 * flags are then cleared. */
TAVRO_API TavroBool C01_GetChange(TavroBool clear, int32_t slot);
/* Sends the change notice (wParam 3, lParam 4) to every registered window
 * whose slot has a change flag. */
TAVRO_API void C01_SendChangesToApps(void);

/* ---- Windows of the programs -------------------------------------------- */

/* The creator's main window; setting it is ignored while another program
 * holds the private lock. */
TAVRO_API TavroWindow C01_GetOpeningAppHWnd(void);
TAVRO_API void C01_SetOpeningAppHWnd(TavroWindow window);
/* Activates the creator's window (C02_ApplActivate). */
TAVRO_API void C01_ActOpeningAppHWnd(void);
/* Registers `window` (0: frees) in slot 0..15; ignored for other slots and
 * while another program holds the private lock. */
TAVRO_API void C01_SetRunningAppHWnd(TavroWindow window, int32_t slot);
/* The window in a slot; 0 for a free slot or one outside 0..15. */
TAVRO_API TavroWindow C01_GetRunningAppHWnd(int32_t slot);
/* 16. */
TAVRO_API int32_t C01_GetMaxRegApps(void);

/* Flags1: bit 0..31 as 0/1, or with a negative bit the whole word. */
TAVRO_API uint32_t C01_GetFlags1(int32_t bit);
TAVRO_API void C01_SetFlags1(int32_t bit, uint32_t value);

/* ---- Application messages ----------------------------------------------- */

/* The message number registered for `name` (the same in every program). */
TAVRO_API uint32_t C01_GetNewMsgId(const char *name);
/* This process's number of "tavrolib_wm_AppMsg", the application message;
 * 0 when the library started without a zone object (init flags bit 0). */
TAVRO_API uint32_t C01_GetMsgIdent(void);
/* 1: application messages are posted; 0 (the default): sent, waiting for
 * each receiver. */
TAVRO_API void C01_SetPostMessage(TavroBool post);

/* Kinds of an application message: 1 when wParam is 0 or 1 (a message
 * with a code); 2 when lParam is 0 or 2 (a new command line); 3 when
 * wParam is 0, else 4 when lParam is 0 or the pair is (3, 4) (a change
 * notice); else 0. */
TAVRO_API int32_t C01_GetMsgSpec_AppMsg(uintptr_t wParam);
TAVRO_API int32_t C01_GetMsgSpec_CmdLineChange(intptr_t lParam);
TAVRO_API int32_t C01_GetMsgSpec_Change(uintptr_t wParam, intptr_t lParam);

/* Sends the application message (wParam 1, lParam the code as a signed
 * byte) to `target`, or without a target to every registered window, slot
 * 0 first, and then to the creator's window. */
TAVRO_API void C01_SendAppWM(TavroWindow target, uint8_t code);
/* Stores `code` and up to 300 characters of `text` as the last message,
 * then sends as C01_SendAppWM. */
TAVRO_API void C01_SetAppWMString(TavroWindow target, uint8_t code, const char *text);
/* The code and the text of the last message. */
TAVRO_API uint8_t C01_GetAppWMchar(void);
TAVRO_API const char *C01_GetAppWMString(void);

/* Hands this process's command line to the creator's window as message
 * code 2, unless this process created the zone. The receiver takes it as
 * its new command line with C01_ReceiveCmdLineParams (the result of
 * C00_CmdLineInit). */
TAVRO_API void C01_TransmitCmdLineParams(void);
TAVRO_API TavroBool C01_ReceiveCmdLineParams(void);

/* ---- National settings and the animal filter ---------------------------- */

/* The creator of a shared zone publishes its language, clock, ch sorting,
 * date format and birth-number mode. */
TAVRO_API void C01_SetSharedNational(void);
/* A program attached to a zone with published settings takes them. */
TAVRO_API void C01_SwitchToSharedNational(void);
/* 1 when C01_SwitchToSharedNational has settings to take. */
TAVRO_API TavroBool C01_IsSharedNational(void);
/* Stored only by the creator of a shared zone; read by an attached program
 * (others get `defaultValue`). */
TAVRO_API void C01_SetSharedVetAnimFilter(int32_t value);
TAVRO_API int32_t C01_GetSharedVetAnimFilter(int32_t defaultValue);

#endif
