/* Module C03, the header record: the 8192-byte block that describes one
 * patient and one examination record. Every record file begins with it, and
 * the shared memory zone "QDB2HLAVICKA" of a workplace holds the header of
 * the current patient, so that the database program and its satellites see
 * the same patient.
 *
 * Layout (byte offsets; integers little-endian; a wide text of capacity n
 * is n UTF-16 units and a terminator unit, 2n + 2 bytes):
 *
 *    0      identification ("<TAVRO DB 2000/03>", "<TAVRO DBv2000/03>" in
 *           application mode 2, empty in the compiled-in copy of the tools)
 *           directly followed by the version "<20010901A>" and a terminator
 *   64  4   header length stored at save (2048 or 8192)
 *   68  1   '1' saved short, '0' saved whole
 *  128      surname, wide 30          190  first name, wide 20
 *  232      birth number, wide 20     274  gender: 1 male, 2 female, 0 none
 *  275  2   birth year; 277 month, 278 day
 *  279      name history: 8 entries of 62 bytes of UTF-8 "surname~first",
 *           entry k (0 newest) at 713 - 62k
 *  777      wide 150   1079 wide 20   1127 int32   1131 int32
 * 1135      animal identifier, wide 40 (the birth number of mode 2)
 * 1217  2   header flags; bit 0: the birth number may be shown
 * 2048  5   record type: 4 characters padded with '_', terminator
 * 2053  1   code byte (read as its low 4 bits + 64)   2054 code byte
 * 2055  1   record letter (read upper-cased, 'A'..'Z')
 * 2056  2   record year; 2058 month, 2059 day, 2060 hour, 2061 minute,
 *           2062 second      2063.. the second date-time, the same form
 * 2084      wide 25
 * 2138  2   packed word: bits 4..15 a 12-bit mask (item 2138), bits 0..3
 *           a number 0..15 (item 2139)
 * 2140  2   processing year; 2142 month, 2143 day, 2144 hour, 2145 minute,
 *           2146 second
 * 2148 wide 30   2210 wide 150   2272 wide 30   2334 wide 20  2376 wide 35
 * 2448 wide 100  2650 wide 45    2742 wide 25   2794 wide 25  2846 wide 100
 * 3048 wide 30
 * 3548      long text: wide 1500, or with bytes 3548 and 3549 both 2 UTF-8
 *           of up to 2998 bytes from 3550
 *
 * The patient part is bytes 0..2047, the record part 2048..8191; a header
 * saved short is the patient part alone.
 *
 * An item is the byte offset of a field. Computed items: 276 birth date,
 * 2057 record date, 2064 second date, 2141 processing date (yyyymmdd);
 * 2071 record time, 2073 second time, 2137 processing time (hhmmss); 233
 * the birth number at 232 in every mode (item 232 is 1135 in mode 2).
 *
 * Every function returns 0, null or an empty text while no header is open;
 * writes outside the stated bounds are ignored. Text results live in a
 * library buffer per function, valid until its next call. */
#ifndef TAVROLIB_C03_HEADER_H
#define TAVROLIB_C03_HEADER_H

#include "tavrolib/export.h"

#include <uchar.h>

#define C03_HEADER_SIZE 8192
#define C03_PATIENT_PART_SIZE 2048

/* The items that programs and the library address by name (byte offsets of
 * the layout above; the date and time items are the computed ones). */
enum {
    C03_ITEM_LENGTH = 64,
    C03_ITEM_SHORT_MARK = 68,
    C03_ITEM_SURNAME = 128,
    C03_ITEM_FIRST_NAME = 190,
    C03_ITEM_BIRTH_NUMBER = 232,
    C03_ITEM_BIRTH_NUMBER_ANY = 233,
    C03_ITEM_GENDER = 274,
    C03_ITEM_BIRTH_YEAR = 275,
    C03_ITEM_BIRTH_DATE = 276,
    C03_ITEM_NAME_HISTORY = 279,
    C03_ITEM_ANIMAL_ID = 1135,
    C03_ITEM_FLAGS = 1217,
    C03_ITEM_RECORD_TYPE = 2048,
    C03_ITEM_CODE_BYTE = 2053,
    C03_ITEM_CODE_BYTE_2 = 2054,
    C03_ITEM_RECORD_LETTER = 2055,
    C03_ITEM_RECORD_YEAR = 2056, /* then month, day, hour, minute, second a byte each */
    C03_ITEM_RECORD_DATE = 2057,
    C03_ITEM_SECOND_YEAR = 2063,
    C03_ITEM_SECOND_DATE = 2064,
    C03_ITEM_RECORD_TIME = 2071,
    C03_ITEM_SECOND_TIME = 2073,
    C03_ITEM_EXAMINATION = 2084,
    C03_ITEM_PROCESSING_TIME = 2137,
    C03_ITEM_PACKED_MASK = 2138,
    C03_ITEM_PACKED_NUMBER = 2139,
    C03_ITEM_PROCESSING_YEAR = 2140,
    C03_ITEM_PROCESSING_DATE = 2141,
    C03_ITEM_LONG_TEXT = 3548
};

/* ---- Opening and closing ------------------------------------------------ */

/* Opens the header in the zone "QDB2HLAVICKA" (8192 bytes) as program
 * `appId`, with the zone's shared and private-copy choices (C01_OpenShRam).
 * 1: the zone was created (or is private to this process) and the patient
 * part is cleared; 2: attached to a creator's zone, whose patient part is
 * now seen and whose national settings are taken; 3: the zone was open
 * already; 0: failed (also when an existing zone is too small for a
 * header). `reserved` is kept but not used. */
TAVRO_API int32_t C03_HlavickaOpen2(uint8_t appId, TavroBool shared, TavroBool privateCopy,
                                    int32_t reserved);
TAVRO_API int32_t C03_HlavickaOpen(uint8_t appId, TavroBool shared, TavroBool privateCopy);
/* Closes the zone; the status and the shared flag become 0. */
TAVRO_API void C03_HlavickaClose(void);
/* The result of the open (0 while closed); the effective shared flag. */
TAVRO_API int32_t C03_GetHlavickaStatus(void);
TAVRO_API TavroBool C03_GetHlavickaDexMode(void);
/* The identification written at offset 0; the header data (null while
 * closed). */
TAVRO_API const char *C03_GetHlavIdStr(void);
TAVRO_API void *C03_HlavickaBasePointer(void);
/* 2048 with `shortForm`, else 8192. */
TAVRO_API int32_t C03_GetHlavickaLen(TavroBool shortForm);

/* ---- Clearing, backups and copies --------------------------------------- */

/* Clears through the zone (its locks apply, change flags are raised):
 * flags & 3 = 1 the patient part, 2 the record part, 3 both, 0 nothing;
 * flags & 4 keeps bytes 0..127. Afterwards the identification and version
 * are written at 0. 1 when the last byte of the range was cleared. */
TAVRO_API TavroBool C03_HlavickaClear(int32_t flags);
/* Copy the header to / from the library's backup buffer. */
TAVRO_API TavroBool C03_HlavickaStore(void);
TAVRO_API TavroBool C03_HlavickaRestore(void);
/* A new buffer with a copy of the header (*size 8192); null and *size 0
 * when out of memory or closed. Restoring copies it back; deleting frees
 * it. Both 0 for a null buffer. */
TAVRO_API void *C03_HlavCreateBackup(int32_t *size);
TAVRO_API TavroBool C03_HlavRestoreFromBackup(void *backup);
TAVRO_API TavroBool C03_HlavDeleteBackup(void *backup);
/* Copy a caller's 8192-byte array into / out of the header. */
TAVRO_API TavroBool C03_HlavCopyFromPole(const void *array);
TAVRO_API TavroBool C03_HlavCopyToPole(void *array);
/* Copies between the zone's header and this program's private copy.
 * flags & 3: 1 the patient part, and unless flags & 8 the destination's
 * record part is cleared; 2 the record part, and unless flags & 8 the
 * destination's patient part is cleared; 3 both parts. flags & 4 leaves
 * bytes 0..127 out. The clearing follows only a copy that was done. 1 when
 * done, and 1 without doing anything for a program without a private
 * copy. */
TAVRO_API TavroBool C03_HlavCopySharedToPrivate(int32_t flags);
TAVRO_API TavroBool C03_HlavCopyPrivateToShared(int32_t flags);

/* ---- Version and validity ----------------------------------------------- */

/* The version text behind the identification, or null when the header does
 * not begin with the identification; its eight digits (20010901) or 0; 1
 * when the version is there, the record type is set without blanks and the
 * record date has year, month and day. */
TAVRO_API const char *C03_GetHlavVerzeStrPlati(void);
TAVRO_API int32_t C03_GetHlavVerzePlati(void);
TAVRO_API TavroBool C03_GetHlavDataPlati(void);

/* ---- Items -------------------------------------------------------------- */

/* A byte (2053 and 2055 by their read rules); write 0 < item < 8192,
 * returns the item, 0 when refused. */
TAVRO_API uint8_t C03_CGetHlav(int32_t item);
TAVRO_API int32_t C03_CPutHlav(uint8_t value, int32_t item);
/* A signed 16-bit value; for a text item its capacity in characters, for a
 * computed item -1, for 2138 / 2139 the parts of the packed word. Write
 * 0 < item <= 8190 (1127 and 1131 as 32-bit, 2138 and 2139 into their
 * part); 1 when written. */
TAVRO_API int32_t C03_IGetHlav(int32_t item);
TAVRO_API TavroBool C03_IPutHlav(int32_t value, int32_t item);
/* A 32-bit value, or the computed value of a computed item; write
 * 0 < item <= 8188, 1 when written. */
TAVRO_API int32_t C03_I32GetHlav(int32_t item);
TAVRO_API TavroBool C03_I32PutHlav(int32_t value, int32_t item);

/* A text item as wide text (a copy, at most its capacity). Besides the
 * text items: 233 (and 232 by the mode), 275 the birth date as shown,
 * 2138 the mask as twelve 'I' / '.' highest bit first, 2139 the name of
 * the packed number (null above 4), 3548 the long text in whichever form
 * it is stored, 3648 the long text read as UTF-8. Null for other items. */
TAVRO_API const char16_t *C03_WGetHlav(int32_t item);
/* Writes a text item from wide text or (without `isWide`) from 8-bit text
 * of the library's code page: at most its capacity, the rest of the field
 * zero, leading and trailing blanks removed. 275 reads a date; 2048 stores
 * the record type; 3648 stores the long text as UTF-8. 1 when written. */
TAVRO_API TavroBool C03_WPutHlav(const void *text, int32_t item, TavroBool isWide);
/* The 8-bit form of C03_WGetHlav (up to 1024 characters); for any other
 * item the raw bytes at that offset (2048: the record type). */
TAVRO_API const char *C03_StrGetHlav(int32_t item);
/* 2048: up to 4 characters padded with '_'; other items as C03_WPutHlav. */
TAVRO_API TavroBool C03_StrPutHlav(const char *text, int32_t item);
/* Writes surname, first name and birth number (null: left as they are). */
TAVRO_API void C03_PutPacientJmenoRC(const void *surname, const void *firstName,
                                     const void *birthNumber, TavroBool isWide);

/* Name history. Adds the pair (both null: the current names) as the newest
 * entry unless it is there already; the ninth pair drops the oldest. 1 when
 * added. */
TAVRO_API TavroBool C03_WPutHlavRdpr(const char16_t *surname, const char16_t *firstName);
/* Entry `index` (0 newest .. 7) into `surname` (31 units) and `firstName`
 * (21 units), either may be null; 0 when both are null or the index is
 * outside 0..7. */
TAVRO_API int32_t C03_WGetHlavRdpr(int32_t index, char16_t *surname, char16_t *firstName);

/* Header flags (item 1217 only): the bits of `mask`; set or clear them. */
TAVRO_API int32_t C03_GetFlags(int32_t item, int32_t mask);
TAVRO_API TavroBool C03_SetFlags(int32_t item, int32_t mask, TavroBool on);

/* The birth number to show: without `display` the number itself; with it
 * the number when header flag bit 0 allows it, else `substitute` (up to 52
 * characters) or an empty text. */
TAVRO_API const char16_t *C03_WGetRCID(TavroBool display, const void *substitute,
                                       TavroBool substituteIsWide);
TAVRO_API const char *C03_StrGetRCID(TavroBool display, const char *substitute);

/* ---- Birth numbers and ages --------------------------------------------- */

/* The birth-number mode: 1 decodes birth numbers, 0 does not (always 0 in
 * application mode 2). A negative `mode` only reads it. */
TAVRO_API int32_t C03_RcIdMode(int32_t mode);
/* Decodes a birth number (null: the header's) in mode 1: the birth date as
 * yyyymmdd, negative when the number is suspicious (no '/', a wrong check
 * digit, a date in the future moved back 100 years), 0 when it cannot be
 * decoded. *gender (may be null) receives 1 male, 2 female for a date. */
TAVRO_API int32_t C03_DecodeRCID(const void *text, TavroBool isWide, int32_t reserved,
                                 int32_t *gender);
/* In mode 1, bit flags of a birth number (null: the header's): 1 not
 * decodable, 2 suspicious, 4 `gender` (negative: the header's; 0 none)
 * differs, 8 the birth date (text, null: the header's) differs. */
TAVRO_API int32_t C03_TestRcIdGender(const void *birthNumber, TavroBool birthNumberIsWide,
                                     const void *birthDate, TavroBool birthDateIsWide,
                                     int32_t gender);
/* The age at the reference (0 today, 2056 / 2058 / 2059 the record date,
 * 2063 / 2065 / 2066 the second date): kind 0 days, 1 yyyymmdd-style
 * years, months and days, 2 months, 3 years; -1 when it cannot be told. */
TAVRO_API int32_t C03_GetAge(int32_t kind, int32_t reference);

/* ---- Record and processing times ---------------------------------------- */

/* A date-time item (275 / 276 birth, 2056 / 2057 / 2071 record, 2063 /
 * 2064 / 2073 second, 2140 / 2141 / 2137 processing) as
 * C00_DateTimeConvert shows it with `format`; null for other items. */
TAVRO_API const char *C03_StrGetHlavDateTime(int32_t item, int32_t format);
/* Store the record date-time (or the second one). */
TAVRO_API void C03_SetRecordTime(int32_t year, int32_t month, int32_t day, int32_t hour,
                                 int32_t minute, int32_t second, TavroBool secondDateTime);
TAVRO_API void C03_SetRecordTimeEx(int32_t date, int32_t time, TavroBool secondDateTime);
/* 1 when the requested values (outputs not null) are all non-zero. */
TAVRO_API TavroBool C03_GetRecordTimeEx(int32_t *date, int32_t *time, TavroBool secondDateTime);
/* The library holds a current record date-time: with `reset` or while none
 * is held it becomes now; `addSeconds` is added; it is stored as the record
 * time. */
TAVRO_API void C03_SetCurrentRecordTimeEx(TavroBool reset, TavroBool secondDateTime,
                                          int32_t addSeconds);
TAVRO_API void C03_SetCurrentRecordTime(TavroBool reset, TavroBool secondDateTime);
/* The processing date-time (a negative date: now); returns the date
 * stored. Reading gives 0 unless the version is valid. */
TAVRO_API int32_t C03_SetZpracTimeEx(int32_t date, int32_t time);
TAVRO_API int32_t C03_GetZpracTimeEx(int32_t *time);

/* ---- Summaries ---------------------------------------------------------- */

/* A short identifier made of the names and the birth number. */
TAVRO_API const char16_t *C03_GiGen(void);
/* A summary of the header under `title`, written into `buffer` of
 * `bufferSize` bytes (null: a library buffer of 1500 characters) and
 * returned. Mode 152584 also shows it in the message panel (with one OK
 * button; a program without a window system only logs it). */
TAVRO_API const char *C03_ShowHlav(const char *title, int32_t mode, char *buffer,
                                   int32_t bufferSize);

/* ---- Header files ------------------------------------------------------- */

/* 0 not a header file, 1 a short one (under 8192 bytes), 2 a full one. */
TAVRO_API int32_t C03_TestFileHlav(const char *file);
/* Reads a header file into the header: the length stored in it (2048 or
 * 8192), 0 when the file cannot be read, is shorter than its stored
 * length, or (with a wrong key) makes no sense; the header then stays as it
 * was. A non-zero `key` unscrambles. Null or "*" names the library's
 * default header file, of which there is none. */
TAVRO_API int32_t C03_HlavickaLoad2(const char *file, int32_t key);
TAVRO_API int32_t C03_HlavickaLoad(const char *file);
/* Writes the header (2048 bytes with `shortForm`) to `file`, scrambled with
 * a non-zero `key`; `inPlace` overwrites the start of an existing file
 * without shortening it, else the file is replaced whole. The bytes
 * written; "*" removes the default header file and gives 1. */
TAVRO_API int32_t C03_HlavickaSave2(const char *file, TavroBool inPlace, TavroBool shortForm,
                                    int32_t key);
TAVRO_API int32_t C03_HlavickaSave(const char *file, TavroBool inPlace, TavroBool shortForm);

#endif
