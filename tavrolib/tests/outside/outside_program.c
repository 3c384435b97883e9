/* A program as outside programs use the library: plain C, linked against
 * lib_tavrolib.so, a call into each module, then an ordinary return from
 * main. The library starts when it is loaded and stops when the program
 * ends; a crash, a sanitizer report or a wrong answer fails the test.
 *
 * Sizes and counts at the limits of their types must give the failure
 * result (or the documented result), never end the program. */
#include "tavrolib/c00_files.h"
#include "tavrolib/c00_frame.h"
#include "tavrolib/c00_system.h"
#include "tavrolib/c00_text.h"
#include "tavrolib/c00_time.h"
#include "tavrolib/c01_zone.h"
#include "tavrolib/c02_appcontrol.h"
#include "tavrolib/c03_header.h"
#include "tavrolib/c04_paths.h"
#include "tavrolib/c05_database.h"
#include "tavrolib/c06_records.h"
#include "tavrolib/c07_language.h"
#include "tavrolib/c08_sound.h"
#include "tavrolib/c09_threads.h"
#include "tavrolib/c10_panels.h"
#include "tavrolib/c11_shell.h"
#include "tavrolib/c12_libraries.h"
#include "tavrolib/c13_lists.h"
#include "tavrolib/c14_drivers.h"
#include "tavrolib/c15_ini.h"
#include "tavrolib/c16_errors.h"
#include "tavrolib/c17_registry.h"
#include "tavrolib/c18_buffers.h"
#include "tavrolib/c19_filescan.h"
#include "tavrolib/c20_drawing.h"
#include "tavrolib/c21_plugins.h"
#include "tavrolib/c22_exif.h"
#include "tavrolib/tavro_windows.h"

#include <limits.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

static int failures = 0;

#define CHECK(condition)                                                   \
    do {                                                                   \
        if (!(condition)) {                                                \
            fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #condition); \
            ++failures;                                                    \
        }                                                                  \
    } while (0)

static const int32_t kLimits[] = {0, -1, INT32_MAX, INT32_MIN};
enum { kLimitCount = sizeof kLimits / sizeof kLimits[0] };

static void frameAndTexts(void)
{
    char buffer[64];
    CHECK(C00_CmdLineInit("/mode:fast /x", 0));
    CHECK(strcmp(C00_GetCmdLineParam("/mode:", 0), "fast") == 0);
    CHECK(C00_StrLen("abc") == 3);
    CHECK(C00_StrCopyMax(buffer, "hello", (int32_t)sizeof buffer - 2) == 5);
    CHECK(strcmp(buffer, "hello") == 0);
    CHECK(I_tavrolib_dll(0, 0) != NULL);
    /* An instance token held until the end: the library's stop releases it. */
    CHECK(!C00_ApplicationIsRunning("outside-program", 0));

    /* The count is cut to the buffer's maximum, whatever it says. */
    for (int i = 0; i < kLimitCount; ++i) {
        memset(buffer, 0, sizeof buffer);
        C00_AddChars(buffer, 'x', kLimits[i], 10, 0);
        CHECK(strlen(buffer) <= 10);
    }
}

static void dates(void)
{
    int32_t year = 0, month = 0, day = 0;
    int32_t date = C00_DateToInt(2024, 2, 29);
    CHECK(C00_IntToDate(date, &year, &month, &day));
    CHECK(year == 2024 && month == 2 && day == 29);
    CHECK(C00_IsLeapYear(2024) && !C00_IsLeapYear(2100));
    CHECK(C00_CurrentDate() > 0);
    for (int i = 0; i < kLimitCount; ++i)
        C00_IntToDate(kLimits[i], &year, &month, &day);
}

static void files(const char *folder)
{
    char path[512];
    char data[16];
    snprintf(path, sizeof path, "%s/outside.txt", folder);
    CHECK(C00_SaveFile(path, "12345678", 8, 0, 0, 0, 0) == 8);
    CHECK(C00_LoadFile2(path, data, (int32_t)sizeof data, 0, 0) == 8);
    CHECK(C00_TestExtension(path, "txt"));
    for (int i = 0; i < kLimitCount; ++i) {
        int32_t count = kLimits[i];
        if (count <= 0)
            CHECK(C00_SaveFile(path, "x", count, C00_SAVE_APPEND, 0, 0, 0) == 0);
        /* Reads never go beyond the file, whatever count says. */
        CHECK(C00_LoadFile2(path, data, count > (int32_t)sizeof data ? (int32_t)sizeof data : count, 0, 0) <= 8);
    }
    /* A Czech name in the code page is "Zpráva č.1.txt" in UTF-8 on disk,
     * and the library finds it again by a mask. */
    snprintf(path, sizeof path, "%s/Zpr\xE1va \xE8.1.txt", folder);
    CHECK(C00_SaveFile(path, "1", 1, 0, 0, 0, 0) == 1);
    snprintf(path, sizeof path, "%s/Zpr\xC3\xA1va \xC4\x8D.1.txt", folder);
    struct stat st;
    CHECK(stat(path, &st) == 0);
    snprintf(path, sizeof path, "%s/Zpr*.txt", folder);
    char found[512];
    CHECK(C00_GetFileNameFromMask(path, found, (int32_t)sizeof found - 1, 0) == 1);
    CHECK(strstr(found, "/Zpr\xE1va \xE8.1.txt") != NULL);
    TavroFileList list = C19_OpenFileList(folder, NULL, 0, 1);
    CHECK(list != NULL && C19_GetFileListCount(list, 0) >= 1);
    C19_CloseFileList(list);
    for (int i = 0; i < kLimitCount; ++i)
        CHECK(C19_GetFileListItem(NULL, kLimits[i], NULL) == NULL);
}

static void system_(void)
{
    CHECK(C00_GetWindowsName() != NULL);
    CHECK(C00_GetWindowsXbits() == 64 || C00_GetWindowsXbits() == 32);
    CHECK(C11_GetSpecialFolders(C11_FOLDER_TEMPORARY)[0] != '\0');
}

static void settings(const char *folder)
{
    char path[512];
    char text[32] = "value";
    int32_t number = 42;
    TavroIni ini = NULL;
    snprintf(path, sizeof path, "%s/outside.ini", folder);
    CHECK(C15_IniOpen(&ini, path));
    CHECK(C15_IniReadWrite(&ini, "Main", "Number", &number, TAVRO_INI_INT, 1, NULL) != NULL);
    number = 0;
    CHECK(C15_IniReadWrite(&ini, "Main", "Number", &number, TAVRO_INI_INT, 0, NULL) != NULL);
    CHECK(number == 42);
    C15_IniClose(&ini);

    CHECK(C17_SetRegistryItemStr(TAVRO_HKEY_CURRENT_USER, "SOFTWARE\\TAVRO\\outside", "Name", text));
    char back[32];
    CHECK(C17_GetRegistryItemStr(TAVRO_HKEY_CURRENT_USER, "SOFTWARE\\TAVRO\\outside", "Name", back,
                                 (int32_t)sizeof back) != NULL);
    CHECK(strcmp(back, "value") == 0);
    for (int i = 0; i < kLimitCount; ++i) {
        int32_t width = kLimits[i];
        char listing[128];
        CHECK(C00_GetRegistryItemList(TAVRO_HKEY_CURRENT_USER, "SOFTWARE\\TAVRO\\outside", listing,
                                      (int32_t)sizeof listing - 1, "", width, width, width) == 1);
        CHECK(strlen(listing) < sizeof listing);
        /* A size below 1 reads into the library's own buffer. */
        if (width < 1)
            CHECK(C17_GetRegistryItemStr(TAVRO_HKEY_CURRENT_USER, "SOFTWARE\\TAVRO\\outside", "Name", NULL,
                                         width) != NULL);
    }
}

static void workplace(void)
{
    CHECK(C04_PS_InitPathSystem("TAVRO", "outside", 0, NULL) >= 0);
    CHECK(C04_PS_GetFolderFile(9, 1, 0, NULL, NULL, NULL) != NULL);
    C04_SetUserPath("/srv/users/anna/", 0);
    CHECK(strcmp(C04_GetUserPath(), "/srv/users/anna/") == 0);
}

static void language(void)
{
    for (int i = 0; i < kLimitCount; ++i)
        for (int k = 0; k < kLimitCount; ++k)
            C07_TxInit(kLimits[i], kLimits[k], NULL);
    CHECK(C07_Tx(1) != NULL);
}

static void zone(void)
{
    void *data = NULL;
    TavroBool shared = 1, privateCopy = 0;
    CHECK(C01_OpenShRam(&data, 8192, &shared, &privateCopy, "QDB2HLAVICKA", 42) == 1);
    CHECK(shared == 1 && C01_Active() && C01_GetAllocMode() == 1);
    CHECK(C01_GetLen() == 8192 && C01_GetWideLen() == 4096 && C01_GetIntLen() == 2048);
    CHECK(C01_SetInt(3, 1, -5) && C01_GetInt(12, 0) == -5);
    CHECK(C01_SetString(100, 0, "Novak", 0) && strcmp(C01_GetString(100, 0), "Novak") == 0);
    CHECK(!C01_GetChange(0, 0));
    for (int i = 0; i < kLimitCount; ++i) {
        int32_t position = kLimits[i] == 0 ? 8192 : kLimits[i];
        CHECK(C01_GetInt(position, 1) == 0 && C01_GetString(position, 0) == NULL);
        CHECK(!C01_SetChar(position, 0, 1) && !C01_SetString(position, 1, "x", 0));
        CHECK(C01_GetRunningAppHWnd(kLimits[i] == 0 ? 16 : kLimits[i]) == 0);
    }
    C01_SetAppWMString(0, 10, "hello");
    CHECK(strcmp(C01_GetAppWMString(), "hello") == 0 && C01_GetAppWMchar() == 10);
    /* The zone stays open: the library's stop closes it and removes it. */
}

static TavroBool countMessages(void *context, TavroWindow window, uint32_t message, uintptr_t wParam,
                               intptr_t lParam, intptr_t *result)
{
    (void)window;
    (void)lParam;
    if (message != C01_GetMsgIdent() || !C01_GetMsgSpec_AppMsg(wParam))
        return 0;
    ++*(int *)context;
    *result = 0;
    return 1;
}

/* Runs after zone(): the zone is open and this program created it. */
static void databaseMessages(void)
{
    /* The window outlives this function: later saves send it data actions. */
    static int received;
    TavroWindow window = Tavro_WindowCreate("TOutside", "outside", countMessages, &received);
    CHECK(window != 0 && Tavro_MessageFd() >= 0);
    C01_SetOpeningAppHWnd(window);
    CHECK(C05_RegisterToDatabase(window, 1));
    CHECK(C05_MsgToDBase_DataActionX(6));
    CHECK(received == 4); /* NewAppReady and the data action, each to slot 0 and the opener */
    CHECK(C05_GetMsgs_PatientChange(0) == 73 && C05_GetMsgs_DbDataActionX(106, 1, NULL) == 101);
    for (int i = 0; i < kLimitCount; ++i)
        C05_GetMsgs_DbDataActionX(kLimits[i], kLimits[i], NULL);
    CHECK(!C05_DataBaseIsRunning(0));
    Tavro_DispatchMessages();
    /* The window stays registered: the library's stop unregisters it. */
}

/* The header record works on the zone that zone() left open. */
static void header(const char *folder)
{
    int32_t status = C03_HlavickaOpen(18, 1, 1);
    CHECK(status == 1 || status == 3);
    CHECK(C03_HlavickaBasePointer() != NULL);
    CHECK(C03_StrPutHlav("EKG", 2048) && strcmp(C03_StrGetHlav(2048), "EKG_") == 0);
    C03_PutPacientJmenoRC("Novak", "Jan", "850101/0001", 0);
    CHECK(C03_WPutHlav(u"Nov\u00e1kov\u00e1", 128, 1) && C03_IGetHlav(128) == 30);
    CHECK(C03_WPutHlavRdpr(NULL, NULL));
    char16_t surname[31], first[21];
    CHECK(C03_WGetHlavRdpr(0, surname, first) == 1 && first[0] == u'J');
    C03_RcIdMode(1);
    int32_t gender = 0;
    CHECK(C03_DecodeRCID(NULL, 0, 0, &gender) == 19850101 && gender == 1);
    C03_RcIdMode(0);
    C03_SetCurrentRecordTimeEx(1, 0, 1);
    CHECK(C03_GetRecordTimeEx(NULL, NULL, 0) == 0);
    char path[400];
    snprintf(path, sizeof path, "%s/header.hdr", folder);
    CHECK(C03_HlavickaSave2(path, 0, 1, 4711) == 2048);
    CHECK(C03_HlavickaLoad2(path, 4711) == 2048 && C03_HlavickaLoad(path) == 0);
    CHECK(C03_GiGen() != NULL && C03_ShowHlav("Header", 0, NULL, 0) != NULL);
    char text[64];
    for (int i = 0; i < kLimitCount; ++i) {
        int32_t limit = kLimits[i];
        CHECK(C03_CPutHlav(1, limit) == 0 && !C03_IPutHlav(1, limit) && !C03_I32PutHlav(1, limit));
        CHECK(C03_CGetHlav(limit == 0 ? 8192 : limit) == 0 && C03_WGetHlav(limit) == NULL);
        C03_IGetHlav(limit);
        C03_I32GetHlav(limit);
        CHECK(limit == 0 || C03_StrGetHlav(limit) == NULL);
        CHECK(C03_WGetHlavRdpr(limit, surname, first) == (limit == 0));
        C03_GetAge(limit, limit);
        C03_StrGetHlavDateTime(limit, limit);
        C03_GetFlags(limit, limit);
        C03_TestRcIdGender(NULL, 0, NULL, 0, limit);
        C03_SetCurrentRecordTimeEx(0, 0, limit);
        C03_ShowHlav("Header", limit, limit > 0 ? text : NULL, limit > 0 ? (int32_t)sizeof text : limit);
        C03_HlavickaLoad2(path, limit);
    }
    /* The header stays open: the library's stop closes the zone. */
}

static void errorsAndPanels(void)
{
    C16_ErrOpen(0);
    C16_ErrWatch(7, "from a plain C program", 4, 0, 1, 0);
    char list[32];
    for (int i = 0; i < kLimitCount; ++i)
        C16_ErrCopyListString(kLimits[i] > 0 ? list : NULL, kLimits[i] > 0 ? (int32_t)sizeof list : kLimits[i]);
    /* Without a window system the panel answers at once. */
    CHECK(C10_UserPanel(0, 0, 0, 0, 0, "Title", "Text", "OK", NULL, NULL, NULL, 0, 0, 0) == 0);
    /* The channel stays open: the library's stop closes it. */
}

/* The record database: a record saved, extracted and deleted for the
 * header's patient (the header is open), with sizes and indexes at the
 * limits. */
static void recordDatabase(const char *folder)
{
    char db[300];
    char index[300];
    char buffer[64];
    snprintf(db, sizeof db, "%s/records/", folder);
    C00_DeleteTree2(db, "*", 1, NULL, C00_DELETE_READONLY_CLEAR);
    /* A fixed root: the test's own folder may be longer than a root the
     * check accepts (64 characters), wherever the tree was checked out. */
    CHECK(C06_TestDbPathRoot("/srv/practice/records/") == 3);
    CHECK(C06_SetDbPath(0, db) > 0);
    CHECK(C06_GetDbIndexFileName(0, 'p', index, (int32_t)sizeof index) != NULL);
    CHECK(C06_GetDbSeznamHeadLen() == C06_INDEX_HEAD_SIZE);
    CHECK(C06_PoradiPolozkyPlus1(index, u"A", 1, 0, 1) == C06_NOT_IN_EMPTY);
    CHECK(C06_StringWideSort(u"AB", u"AD", 2, 0, 1) == -1);
    CHECK(strcmp(C06_GetSetDbFullDataFileExtension(1, NULL), "qdb") == 0);
    CHECK(C06_GetPacHashString(u"A", u"B", u"C", NULL) != NULL);

    C03_HlavickaClear(3); /* the header tests above left bytes at the limits */
    C03_PutPacientJmenoRC("Outside", "Program", "1", 0);
    C03_SetRecordTime(2026, 12, 13, 12, 0, 0, 0);
    C06_Mode(2, 1);
    CHECK(C06_SaveBufferToDataBase(0, "outside", 7, 0, 'A', "OUT", 0) == 1);
    CHECK(C06_ExtractFromDatabaseToBuffer(0, buffer, (int32_t)sizeof buffer, 0) == 7);
    CHECK(C06_GetRecLenFromDataBase(0, 0) == 7);
    CHECK(C06_FrontaLineHlavicka(0, 1, 0) != NULL);
    CHECK(C06_DbIntegrityFastCheck(0, NULL) == -7);
    CHECK(C06_TestDataBaseAccessibility(0, NULL) == 3);
    for (int i = 0; i < kLimitCount; ++i) {
        C06_ExtractFromDatabaseToBuffer(0, buffer, kLimits[i] > 0 ? (int32_t)sizeof buffer : kLimits[i], kLimits[i] & 1);
        C06_FrontaLineHlavicka(kLimits[i], kLimits[i], 0);
        C06_ProcessText(2, kLimits[i], NULL);
        C06_GetCachePathFile(kLimits[i], NULL, NULL, NULL, NULL, kLimits[i], kLimits[i], NULL);
        C06_SaveBufferToDataBase(kLimits[i], buffer, kLimits[i] > 0 ? 0 : kLimits[i], 0, 0, NULL, kLimits[i]);
    }
    C06_LockFile(NULL, 0, 1);
    CHECK(C06_DeleteRecFromDataBase(0, 0) == 1);
    C06_Mode(0, 1);
    CHECK(C06_SetDbPath(0, "") == 0);
}

/* The EXIF reader on a small little-endian TIFF file: one SHORT and one
 * date-time text; tags and the reserved value at the limits find nothing. */
static void exifReader(const char *folder)
{
    static const unsigned char tiff[] = {
        'I', 'I', 42, 0, 8, 0, 0, 0,                 /* header, first directory at 8 */
        2, 0,                                        /* two entries */
        0x00, 0x01, 3, 0, 1, 0, 0, 0, 0x80, 0x02, 0, 0, /* 256 SHORT 640 */
        0x03, 0x90, 2, 0, 20, 0, 0, 0, 38, 0, 0, 0,  /* 36867 ASCII 20 at 38 */
        0, 0, 0, 0,                                  /* no next directory */
        '2', '0', '0', '8', ':', '0', '5', ':', '1', '7', ' ',
        '1', '4', ':', '0', '3', ':', '5', '9', 0};
    char file[300];
    snprintf(file, sizeof file, "%s/picture.tif", folder);
    FILE *out = fopen(file, "wb");
    CHECK(out != NULL);
    if (!out)
        return;
    fwrite(tiff, 1, sizeof tiff, out);
    fclose(out);

    TavroExif reader = C22_Open();
    CHECK(reader != NULL);
    CHECK(C22_ScanFile(reader, file, 0) == 1);
    CHECK(C22_GetTagUInt32(reader, 256) == 640 && C22_GetTagInt32(reader, 256) == 640);
    CHECK(C22_GetTagStr(reader, C22_TAG_DATE) && strcmp(C22_GetTagStr(reader, C22_TAG_DATE), "20080517") == 0);
    CHECK(C22_GetTagInt32(reader, C22_TAG_TIME) == 140359);
    int32_t time = 0;
    CHECK(C22_GetTagDateTime(reader, 36867, &time) == 20080517 && time == 140359);
    ExifEntry entry;
    CHECK(C22_GetTagStruct(&entry, reader, 256) == &entry && entry.tag == 256 && entry.type == C22_SHORT);
    CHECK(C22_GetTagPtr(reader, 256) == entry.data && entry.data != NULL);
    CHECK(C22_UpdateFile(reader, file) == (int32_t)sizeof tiff);
    for (int i = 0; i < kLimitCount; ++i) {
        CHECK(C22_GetTagStruct(&entry, reader, kLimits[i]) == &entry && entry.tag == -1);
        CHECK(C22_GetTagUInt32(reader, kLimits[i]) == 0 && C22_GetTagPtr(reader, kLimits[i]) == NULL);
        CHECK(C22_GetTagStr(reader, kLimits[i]) == NULL && C22_GetTagDateTime(reader, kLimits[i], &time) == 0);
        CHECK(C22_ScanFile(reader, file, kLimits[i]) == 1);
    }
    C22_Close(reader);
    CHECK(C22_ScanFile(NULL, file, 0) == 0 && C22_GetTagStr(NULL, C22_TAG_DATE) == NULL);
    C22_Close(NULL);
}

/* Shortcuts, the folder dialog, sound, thread slots and drawing styles,
 * without a Qt application: what needs one answers with its failure result.
 * Nothing is played: a machine with a sound card would sound. */
static void shellSoundThreadsAndDrawing(const char *folder)
{
    char file[600];
    CHECK(C11_CoInitialize() == 1);
    CHECK(C11_CreateShortcut2("/opt/TAVRO/app", folder, "Outside", "/opt/TAVRO", "From C", "-x 1",
                              NULL, 0) == 0);
    CHECK(C11_CreateShortcut("/opt/TAVRO/app", folder, "", NULL, NULL) == 0);
    snprintf(file, sizeof file, "%s/Outside.lnk", folder);
    CHECK(strcmp(C11_GetShortcutStrings(file, C11_SHORTCUT_ARGUMENTS), "-x 1") == 0);
    CHECK(strcmp(C11_GetShortcutStrings(file, C11_SHORTCUT_DESCRIPTION), "From C") == 0);
    CHECK(strcmp(C11_GetShortcutStrings(file, 9), "") == 0);
    CHECK(C11_SelectFolderDialog(0, "Folder", NULL, NULL, 0, 0) == NULL);

    CHECK(C08_GetSetMixVolume(1, C08_VOLUME_BOTH, 0, 0) == C08_VOLUME_FAILED);
    CHECK(C08_StopWavOut() == 0 && C08_PlayWavOut() == 0);
    C08_CloseWavOut();
    CHECK(C08_MidiNoteOnOff(0, 0x13, 60, 100, 1) == 0);
    CHECK(C08_MidiSendSysEx(0, "\xF0\xF7", 2) == 0 && C08_MidiClose(0) == 0);

    /* Threads without a function: they end at once when resumed. */
    CHECK(C09_ThreadManager(8, NULL, C09_CREATE) == 0);
    CHECK(C09_ThreadManager(0, NULL, C09_CREATE) == 1);
    CHECK(C09_ThreadManager(0, NULL, C09_RESUME) == 1);
    CHECK(C09_ThreadManager(0, NULL, C09_IS_RUNNING) == 1);
    /* Left suspended before it runs: the library's stop lets it end. */
    CHECK(C09_ThreadManager(1, NULL, C09_CREATE) == 1);
    CHECK(C09_ThreadCheckPoint() == 1);

    CHECK(C20_OpenTextStyle("Sans", 1, 0, 12, 0, -1, -1, -1, 0) == NULL);
    C20PenBrushStyle *style = C20_OpenPenBrushStyle(C20_PEN_DASH, 1, 0xFF, 3, 0, 0xFF00, 0);
    CHECK(style != NULL);
    CHECK(C20_DrawRectangle(0, style, 1, 2, 3, 4, 1, 1) == 0);
    CHECK(C20_DrawLine(0, style, 0, 0, 5, 5) == 0);
    CHECK(C20_SetPixel(0, 1, 1, 0) == -1);
    CHECK(C20_ClosePenBrushStyle(style) == 1);
    CHECK(C20_TextOutW(0, 0, 0, "x", 0) == -1);
    CHECK(C20_ElementColor(0x123456, 0) == 0x123456);
    CHECK(C20_ElementColor(-1, 0) == 0x123456);
}

/* Buffers, string lists, driver lists, optional libraries and plug-ins
 * (modules C18, C13, C14, C12, C21), with sizes and counts at their limits. */
static void buffersListsAndLibraries(const char *folder)
{
    char file[300], copy[300], text[16];
    snprintf(file, sizeof file, "%s/buffer.txt", folder);
    snprintf(copy, sizeof copy, "%s/buffer.sqs", folder);
    FILE *out = fopen(file, "wb");
    CHECK(out != NULL);
    if (!out)
        return;
    fputs("install script", out);
    fclose(out);

    int32_t slot = C18_OpenLoadBuffer(file, 0, C18_SCRAMBLE_NONE, NULL);
    CHECK(slot != 0 && C18_GetBufferSize(slot) == 14);
    CHECK(C18_SaveBuffer(slot, copy, 0, C18_SCRAMBLE_WIDE, "key") == 1);
    int32_t back = C18_OpenLoadBuffer(copy, 0, C18_SCRAMBLE_WIDE, "key");
    CHECK(back != 0 && memcmp(C18_GetBufferPtr(back), "install script", 15) == 0);
    for (int i = 0; i < kLimitCount; ++i) {
        CHECK(C18_GetBufferData(slot, kLimits[i]) == (kLimits[i] == 0 ? 'i' : 0));
        CHECK(C18_SetBufferData(slot, kLimits[i], 'I') == (kLimits[i] == 0));
        CHECK(C18_LoadBuffer(slot, file, kLimits[i], 0, NULL) == (kLimits[i] == INT32_MAX ? 2 : 0));
        CHECK(C18_SaveBuffer(slot, copy, kLimits[i], 0, NULL) == (kLimits[i] < 0 ? 0 : kLimits[i] == 0 ? 1 : 2));
        CHECK(C18_GetBufferPtr(kLimits[i]) == NULL && !C18_CloseBuffer(kLimits[i]));
        int32_t limited = C18_OpenLoadBuffer(file, kLimits[i], kLimits[i], "k");
        CHECK(limited != 0);
        C18_CloseBuffer(limited);
    }
    CHECK(C18_CloseBuffer(slot) && C18_CloseBuffer(back));

    TavroSeznam list = NULL;
    C13_SeznamCreate(&list, 4, 2, 100);
    CHECK(list != NULL);
    CHECK(C13_AddRowTexts(&list, "b", "x", NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL));
    CHECK(C13_AddRowTexts(&list, "a", "y", NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL));
    CHECK(strcmp(C13_GetTextFrom(&list, 0, 1, 0), "y") == 0);
    CHECK(C13_SearchTextIndex(&list, "B", 0, 0, 1, 1, 0) == 1);
    for (int i = 0; i < kLimitCount; ++i) {
        CHECK(strcmp(C13_GetTextFrom(&list, kLimits[i], kLimits[i], kLimits[i]), kLimits[i] == 0 ? "a" : "") == 0);
        CHECK(C13_SearchTextIndex(&list, "a", kLimits[i], kLimits[i], 1, 0, 0) == (kLimits[i] == 0 ? 0 : -1));
        TavroSeznam limited = NULL;
        C13_SeznamCreate(&limited, kLimits[i], kLimits[i], 64);
        C13_AddRowTexts(&limited, "t", NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
        CHECK(C13_SeznamDelete(&limited) == NULL && limited == NULL);
    }
    C13_ClearAllTexts(&list);
    C13_SeznamDelete(&list);

    snprintf(copy, sizeof copy, "%s/list.tl", folder);
    TavroTextList records = C13_TextListCreate(copy, 10, 1, 1, 0);
    CHECK(records != NULL && C13_TextListAddItem(records, "first"));
    CHECK(C13_TextListCount(records) == 1 && C13_TextListLen(records) == 20);
    CHECK(strcmp(C13_TextListGetTextItem(records, 0, text, (int32_t)sizeof text), "first") == 0);
    for (int i = 0; i < kLimitCount; ++i) {
        CHECK(C13_TextListGetTextItem(records, kLimits[i], NULL, kLimits[i]) == (kLimits[i] == 0 ? C13_TextListGetTextItem(records, 0, NULL, 0) : NULL));
        CHECK(C13_TextListCreate(NULL, kLimits[i], 0, 0, kLimits[i]) == NULL);
    }
    CHECK(C13_TextListClose(records, 1));

    /* No libraries here: a text file and the program itself are no loadable libraries. */
    CHECK(strcmp(C12_GetDllInfoStr(file, 10, 0, NULL), "") == 0);
    CHECK(C12_GetProcAddress(NULL, "Foo", 1) == NULL);
    TavroModule module = NULL;
    CHECK(C12_DllClassCreate(file, "Thing", 1, &module) == 0 && module == NULL);
    C12_DllClassDelete("Thing", 1, &module);
    CHECK(C12_ClassCreate("Thing", 1, NULL) == 0);
    C12_SetClassHyperNames("XCreate", "XDelete");
    CHECK(C21_PlugInOpen(file) == NULL);
    CHECK(C21_FnInt(NULL, 1, 1, NULL, 0, 0, 0, 0) == 0 && C21_FnIntStr(NULL, 1, 1, NULL, 0, 0, 0, 0) == NULL);
    C21_PlugInClose(NULL);
    CHECK(C14_DrvListCreate(&list, file, "*", "(none)") == 0 && list == NULL);
    CHECK(C14_GetDrvIndex(&list, file) == -1 && strcmp(C14_GetDrvTextFrom(&list, 0, 1), "") == 0);
    CHECK(C14_FindCmdLineDrv(file, "*") == NULL);
    C14_DrvListDelete(&list);
}

/* Sizes at the limits of their types. A maximum that describes the caller's
 * buffer is the buffer's promise (some functions terminate at index max), so
 * there the largest one tried is the buffer's own size; a maximum that only
 * bounds a reading or a count is tried at INT32_MAX too. A write outside the
 * buffer (caught by the address sanitizer) or an ended program is a fault. */
static void sizesAtTheirLimits(void)
{
    enum { kRoom = 4096 };
    char *out = malloc(kRoom);
    char16_t *wide = malloc(kRoom * sizeof(char16_t));
    TavroWindow windows[4];
    for (int i = 0; i < kLimitCount; ++i) {
        int32_t max = kLimits[i];
        int32_t room = max == INT32_MAX ? kRoom - 1 : max;
        memset(out, 0, kRoom);
        C00_GetPath("/data/a/b.txt", out, room);
        C00_ZjistiCestuJmeno("/data/a/b.txt", 2, out, room);
        strcpy(out, "abc");
        C00_AddString(out, "def", room, 0);
        C00_CompareStrMax("abc", "abd", max, 1);
        C00_ReplaceStrInStr("b", "xx", out, "abcabc", room, 0, 0);
        C00_FileNameCorrection(out, "a:b*c", 0, room);
        C00_StringWrap(out, "one two three four", room, 5, "\n");
        strcpy(out, "<a:1>");
        C00_SetTagStr(out, room, "b", "2", 0);
        C00_GetErrorNrString(2, out, room, 0);
        C00_SearchStrInStr("c", "abcabc", max, 0, 0, 1, NULL, NULL);
        strcpy(out, "a\\b\\c");
        C00_PathSlashCorrection(out, room, 0);
        C00_GetDevices("", out, room, 0, " ", ";");
        C00_HexStrToInt("FF10", max);
        C00_StrToWide(wide, room, "abc", 0);
        C00_Utf8ToWide(wide, room, "abc");
        C00_RandomFileName(max, "r", "tmp");
        if (max <= 0)
            C00_MemCopy(out, "xyz", max);
        C02_ApplRunWindowsEnum(0, "*", "*", 0, max < 4 ? max : 4, windows);
        C19_CloseFileList(C19_OpenFileList(".", NULL, max < 0 ? max : 0, 0));
    }
    free(wide);
    free(out);
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    mkdir(argv[1], 0700);
    frameAndTexts();
    dates();
    files(argv[1]);
    system_();
    settings(argv[1]);
    workplace();
    language();
    zone();
    header(argv[1]);
    databaseMessages();
    errorsAndPanels();
    exifReader(argv[1]);
    shellSoundThreadsAndDrawing(argv[1]);
    buffersListsAndLibraries(argv[1]);
    recordDatabase(argv[1]);
    sizesAtTheirLimits();
    return failures == 0 ? 0 : 1;
}
