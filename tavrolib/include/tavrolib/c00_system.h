/* Module C00, the system: the operating system's version and bitness, the
 * computer's processors, memory and speed, serial ports and USB serial
 * adapters, optional libraries, opening documents, folders and e-mail with
 * the desktop's programs, system error texts, and switching the computer
 * off.
 *
 * The conventions of c00_frame.h apply. Where the original reports a
 * Windows version code, this library reports the code of a current system
 * (2009), so that capability checks pass; the texts name the real system.
 * Programs of the system (xdg-open, udisksctl, eject, systemctl) are started
 * directly with their arguments, never through a shell. */
#ifndef TAVROLIB_C00_SYSTEM_H
#define TAVROLIB_C00_SYSTEM_H

#include "tavrolib/export.h"

/* ---- Operating system --------------------------------------------------- */

/* The version code that stands for a current system. */
#define C00_SYSTEM_CODE_CURRENT 2009

/* With `codeWanted` the version code, otherwise (major << 16) + minor of the
 * kernel's version. The outputs (each optional) receive the kernel's major,
 * minor and patch numbers, the platform 2 (the NT family, which every
 * current system is) and in `csd` (at most `max` and 128 characters) the
 * kernel's release text. */
TAVRO_API int32_t C00_GetWindowsInfo2(TavroBool codeWanted, int32_t *major, int32_t *minor, int32_t *build,
                                      int32_t *platform, char *csd, int32_t max);

/* As C00_GetWindowsInfo2, but the code may be overridden for the whole
 * process: the switch "/@swidx:N" or "/swidx:N" of the command line stores
 * N for this computer in "wvemu/wv.ini" of the local application data
 * folder; without the switch a code stored there for this computer is
 * read. A positive code found so is returned instead of the real one. */
TAVRO_API int32_t C00_GetWindowsInfo(TavroBool codeWanted, int32_t *major, int32_t *minor, int32_t *build,
                                     int32_t *platform, char *csd, int32_t max);

/* "Linux <distribution> / v<major>.<minor> b<patch> / <kernel release> /
 * <bits>-bit". */
TAVRO_API const char *C00_GetWindowsName(void);

/* 64 on a 64-bit machine, else 32. */
TAVRO_API int32_t C00_GetWindowsXbits(void);

/* 1 when the process `process` (its id; 0: this process) is a 32-bit
 * program running on a 64-bit machine. */
TAVRO_API TavroBool C00_IsWow64Process(uintptr_t process);

/* ---- The computer -------------------------------------------------------- */

/* Kind -1 gathers the volume facts of `root` (null: "/") and the processor
 * facts and measures the speed index once; returns 1. Then:
 *   0 the volume serial; 10 processors; 11 the processor architecture
 *   (0 x86, 5 ARM, 9 x86-64, 12 ARM64); 12 the processor type (386, 486,
 *   586, 8664 or 0); 13 the family; 14 the revision ((model << 8) +
 *   stepping) -- each -1 before kind -1 was asked;
 *   50 the speed index (measured once), 51 measured again;
 *   60, 61, 62 the screen's width, height and colour depth: 0, the library
 *   core has no screen;
 *   70 the physical memory, 71 the memory available, both in kB.
 * Other kinds give 0. */
TAVRO_API int32_t C00_GetPcInfo(int32_t kind, const char *root);

/* The same as text ("%d"); kind 1 gives the volume label, kind 2 the file
 * system's name (empty before kind -1). */
TAVRO_API const char *C00_GetPcInfoStr(int32_t kind, const char *root);

/* Each given value is a minimum and receives the measured value: the speed
 * index, the physical and the available memory (kB), the free space (kB)
 * of the file system of `drive` (null: "/"), the screen's width, height
 * and depth. 0x7FFFFFFF when every minimum is met; otherwise bit 31 is set
 * and bit 0 (speed), 1 (memory), 2 (available memory), 3 (disk), 4
 * (width), 5 (height), 6 (depth) cleared for each shortfall. A screen value
 * that cannot be measured here (0) is no shortfall. */
TAVRO_API int32_t C00_ComparePcPower(int32_t *speed, int32_t *memory, int32_t *freeMemory, int32_t *diskKb,
                                     const char *drive, int32_t *width, int32_t *height, int32_t *depth);

/* pixels * 2540 / dpi and hundredths * dpi / 2540 (a dpi of 0 counts as 1). */
TAVRO_API int32_t C00_PixelsToMilimeters100(int32_t pixels, int32_t dpi);
TAVRO_API int32_t C00_MilimetersToPixels100(int32_t hundredths, int32_t dpi);

/* Kinds of C00_ExitWindows. */
#define C00_EXIT_POWER_OFF 1
#define C00_EXIT_RESTART 10
#define C00_EXIT_RESTART_INSTALL 11
#define C00_EXIT_SUSPEND 100
#define C00_EXIT_HIBERNATE 101

/* Powers the computer off (1), restarts it (10, 11), suspends (100) or
 * hibernates it (101) with "systemctl" -- only when the machine registry
 * value SOFTWARE\TAVRO "PowerActions" is "system". With the environment
 * variable TAVRO_POWER_DRY_RUN set (not empty) nothing is done: the request
 * is recorded as a line "<action> <kind> <reason>" in "power-requests.log"
 * of the runtime folder. 1 when it was done or recorded. */
TAVRO_API TavroBool C00_ExitWindows(int32_t kind, int32_t reason);

/* ---- Devices and serial ports ------------------------------------------- */

/* Lists the entries of the device map `name` -- "serialcomm", the serial
 * ports: names "\Device\<tty>", data "/dev/<tty>"; other maps are empty.
 * For each entry: with bit 2 of `parts` its name, with both bits `between`,
 * with bit 1 its data, then `separator` (null: CR LF); into `out` (at most
 * `max` characters; null: nothing is written). C00_GetDevices2 lists
 * `count` entries (0 or less: all) from entry `first` on. Returns the number
 * of entries listed. */
TAVRO_API int32_t C00_GetDevices(const char *name, char *out, int32_t max, int32_t parts, const char *between,
                                 const char *separator);
TAVRO_API int32_t C00_GetDevices2(const char *name, char *out, int32_t max, int32_t parts, const char *between,
                                  const char *separator, int32_t first, int32_t count);

/* 1 when the serial port `port` can be opened ("ttyUSB0", "/dev/ttyUSB0";
 * a leading "\\.\" is dropped), 2 otherwise. */
TAVRO_API int32_t C00_GetComStatus(const char *port);

/* Kind 0: the serial ports (as for "serialcomm"): *port receives the device
 * file of port `index`. Kind 1: the USB serial adapters with vendor 0403
 * and product 6001: *port receives the device file, *serial the adapter's
 * serial number, *application and *userName the registry values
 * "aa51Application" and "aa51UserDefinedName" of its registry key, *key
 * the key (under HKEY_LOCAL_MACHINE: "SYSTEM\CurrentControlSet\Enum\FTDIBUS\
 * VID_0403+PID_6001+<serial>\0000"). Each output is optional and holds at
 * most `max` characters (negative: 300); for an index outside the list they
 * are emptied. Returns the number of ports or adapters. */
TAVRO_API int32_t C00_GetComItems(int32_t kind, int32_t index, char *port, char *serial, char *application,
                                  char *userName, char *key, int32_t max);

/* One line (ended by CR LF) per value of the registry key `key` under
 * `root` (a root of c17_registry.h): `prefix`, the value's name padded to
 * `nameWidth`, its type name (NONE, SZ, EXPAND_SZ, BINARY, DWORD, DWORD_BE,
 * LINK, MULTI_SZ, RESOURCE_LIST) padded to `typeWidth`, and its value cut to
 * `valueWidth` -- texts as they are (the texts of a multi-text separated by
 * blanks), numbers as "%d [0x%08X]", other data as hexadecimal bytes. A
 * width of 0 leaves its column out. Into `out` (at most `max` characters).
 * Returns the number of values; 0 for a missing key. */
TAVRO_API int32_t C00_GetRegistryItemList(uintptr_t root, const char *key, char *out, int32_t max,
                                          const char *prefix, int32_t nameWidth, int32_t typeWidth,
                                          int32_t valueWidth);

/* Flushes the file system that holds `path`; a removable drive is then
 * unmounted (udisksctl) and, with `eject`, ejected (eject, or udisksctl
 * power-off); a CD with `eject` is ejected. Returns the drive type, 0 when
 * a step failed or its program is missing. */
TAVRO_API int32_t C00_FlushMedia(const char *path, TavroBool eject);

/* Loads the shared library `file` (a path, or a name the dynamic loader
 * looks up) and unloads it again: "0" when it cannot be loaded or lacks the
 * exported `function` (when given), otherwise its full path, or "1" when
 * that is unknown. */
TAVRO_API const char *C00_TestDllModulePresence(const char *file, const char *function);

/* ---- Documents, folders, e-mail ------------------------------------------ */

/* Opens `file` (a path or an address such as "https://...") with the
 * desktop's program for it (xdg-open). 1 when it was accepted. */
TAVRO_API TavroBool C00_RunDocument(const char *file);

/* Opens the existing folder `folder` in the desktop's file manager
 * (xdg-open); `explore` makes no difference here. 1 when it was accepted. */
TAVRO_API TavroBool C00_ExploreFolder(const char *folder, TavroBool explore);

/* Opens "mailto:" + to, followed by the parts "?Subject=", "?Cc=", "?Bcc=",
 * "?Body=" that are given, in this order ('?' before the first, '&' before
 * the others); every byte of the texts that is a control character, a
 * blank or 128 or above is written as "%XX". 1 when the desktop accepted
 * it. */
TAVRO_API TavroBool C00_SendEMail(const char *to, const char *subject, const char *cc, const char *bcc,
                                  const char *body);

/* ---- Error texts ---------------------------------------------------------- */

/* The system's text for the error number `code` (errno), without line
 * breaks and without a final point; `prefix` 16 puts "E%08Xh - " before it,
 * any other non-zero prefix "E%d - ". Into `out` (at most `max`
 * characters) or, when null, a library buffer of 1024 characters. */
TAVRO_API const char *C00_GetErrorNrString(int32_t code, char *out, int32_t max, int32_t prefix);
/* The same without prefix. */
TAVRO_API const char *C00_GetErrorString(int32_t code, char *out, int32_t max);

/* Shows the last system error (errno) as "E<code> - <text>" in the message
 * panel (module C10) titled "GetLastError" and returns its code; errno is
 * left as it was. */
TAVRO_API int32_t C00_ShowGetLastError(void);

/* ---- Small services ------------------------------------------------------ */

/* Starts a system tool: kind 1 is the device manager, which this system does
 * not have; every kind gives 0 (not started). */
TAVRO_API int32_t C00_RunSystemTool(int32_t kind, int32_t reserved, int32_t extra);

/* Builds a text of up to 11 characters from v1..v11: each value is taken
 * through an exclusive-or with `xorValue`, a subtraction of `subtract` and a
 * division by `divide` (each step only when its value is not 0); a value of
 * -1 gives the character 0, which ends the text. The text is 8-bit, or
 * UTF-16 with `wide`; it goes to `out` (at most `max` characters, appended
 * unless `clear`), or with no `out` or max <= 0 into a library buffer of 10
 * characters. Returns the text written. */
TAVRO_API const void *C00_ProcProp(TavroBool wide, int32_t max, int32_t xorValue, int32_t subtract,
                                   int32_t divide, void *out, TavroBool clear, int32_t v1, int32_t v2,
                                   int32_t v3, int32_t v4, int32_t v5, int32_t v6, int32_t v7, int32_t v8,
                                   int32_t v9, int32_t v10, int32_t v11);

/* Does nothing; kept for programs that call it. */
TAVRO_API void C00_TCD(void);

#endif
