/* Module C00, dates and times: the integer date and time encodings, their
 * display forms, date input, date-time arithmetic, stopwatches.
 *
 * The conventions of c00_frame.h apply. The encodings, used throughout the
 * suite:
 *  - a date is year * 10000 + month * 100 + day (YYYYMMDD), valid for years
 *    1 to 9999, months 1 to 12 and the days of the month (Gregorian leap
 *    years); 0 means no date and is what a conversion gives for an invalid
 *    one;
 *  - a time is hour * 10000 + minute * 100 + second (HHMMSS), 0 to 23, 0 to
 *    59, 0 to 59; midnight also encodes as 0;
 *  - a date-time text is 16 characters "YYYYMMDDaaHHMMSS" (the letters "aa"
 *    between date and time); a date range text is 16 digits
 *    "YYYYMMDDYYYYMMDD". A reader tells them apart by the ninth character:
 *    'a' or 'A' for a time, a digit for a range.
 *
 * Display settings (process-wide): the date format, 0 year/month/day
 * (default), 1 day-month year, 2 day.month.year, 3 month-day year; and the
 * 24-hour flag, 1 (default) a 24-hour clock, any other value a 12-hour clock
 * with 'a' and 'p'. */
#ifndef TAVROLIB_C00_TIME_H
#define TAVROLIB_C00_TIME_H

#include "tavrolib/export.h"

/* A moment as eight 16-bit fields; day of week 0 is Sunday. */
typedef struct TavroSystemTime {
    uint16_t year;
    uint16_t month;
    uint16_t dayOfWeek;
    uint16_t day;
    uint16_t hour;
    uint16_t minute;
    uint16_t second;
    uint16_t milliseconds;
} TavroSystemTime;

/* ---- Encodings ---------------------------------------------------------- */

/* YYYYMMDD of a valid date, else 0. */
TAVRO_API int32_t C00_DateToInt(int32_t year, int32_t month, int32_t day);
/* Splits `date` into its parts (each output optional) and returns 1 when it
 * is a valid date. */
TAVRO_API TavroBool C00_IntToDate(int32_t date, int32_t *year, int32_t *month, int32_t *day);

/* HHMMSS of a valid time, else 0 (midnight is 0 as well). */
TAVRO_API int32_t C00_TimeToInt(int32_t hour, int32_t minute, int32_t second);
/* Splits `time` into its parts (each output optional) and returns 1 when it
 * is a valid time other than 0. */
TAVRO_API TavroBool C00_IntToTime(int32_t time, int32_t *hour, int32_t *minute, int32_t *second);

/* 1 for a Gregorian leap year from 1 to 9999. */
TAVRO_API TavroBool C00_IsLeapYear(int32_t year);
/* Days of month 1 to 12 (February 29 when `leap`), 0 for another month. */
TAVRO_API int32_t C00_DaysInMonth(int32_t month, TavroBool leap);
/* 1 Sunday to 7 Saturday; 0 for an invalid date. */
TAVRO_API int32_t C00_DayOfWeek(int32_t date);

/* ---- Now ---------------------------------------------------------------- */

/* Today and the time of day (local time) as integers. */
TAVRO_API int32_t C00_CurrentDate(void);
TAVRO_API int32_t C00_CurrentTime(void);

/* The library keeps one moment. `refresh` sets it to now; *systemTime (when
 * given) receives it. Returns C00_GetFormatedTime of its date-time text with
 * `kind` (null before the first refresh). */
TAVRO_API const char *C00_GetCurrentTime(TavroSystemTime *systemTime, TavroBool refresh,
                                         int32_t kind);

/* ---- Display ------------------------------------------------------------ */

/* Formats a date-time text: `text` (at most 45 characters), or `text` + "aa"
 * + `text2` when `text2` is given, or, when `text` is null, "%08daa%06d" of
 * `date` and `time`. By `kind` (bit 0x10 drops the year):
 *   0 date and time, 1 date, 2 time, 8 hours and minutes: C00_DateTimeConvert;
 *   4 "YYYY/MM/DD HH:MM:SS"; 5 "YYYY/MM/DD"; 6 "HH:MM:SS";
 *   64 and 68 "YYYYMMDDHHMMSS";
 *   any other kind: the date-time text itself.
 * Null for an empty text. */
TAVRO_API const char *C00_GetFormatedTime(int32_t date, int32_t time, const char *text,
                                          const char *text2, int32_t kind);

/* Shows a date-time or date range text (its first 50 characters) in the
 * date format and clock of the settings. `kind` bits: 1 the date alone
 * (first 10 characters), 2 the time alone, 8 the time as hours and minutes
 * alone, 0x10 without the year. A kind of exactly 1 on a date without month
 * and day gives the year alone. All-zero dates give the empty text.
 * Examples (format 2, 24-hour clock): "20240305aa143005" kind 0 gives
 * " 5. 3.2024  14:30:05 ", kind 2 gives "14:30:05 ". */
TAVRO_API const char *C00_DateTimeConvert(const char *text, int32_t kind);

/* Reads a date typed by a user (the first 25 characters): the first three
 * numbers, in the order of the date format (one number is a year alone;
 * a missing third number is 0). A year below 1801 or above 9999, a month
 * above 12 or a day above 31 gives zeros. Returns the date's display text
 * (C00_DateTimeConvert kind 1), or `text` itself when no date was found. */
TAVRO_API const char *C00_DateDecoding(const char *text, int32_t *year, int32_t *month,
                                       int32_t *day);

/* The date format (0 to 3; other values are refused) and the 24-hour flag;
 * each setter returns the setting now in force. */
TAVRO_API int32_t C00_SetDateFormat(int32_t format);
TAVRO_API int32_t C00_GetDateFormat(void);
TAVRO_API uint8_t C00_SetCas24hod(uint8_t value);
TAVRO_API uint8_t C00_GetCas24hod(void);

/* How date format `format` looks (the setting itself stays): with `kind`
 * above 3 "[label]"; otherwise the current time formatted with `kind`,
 * followed by "  [label]" when `textBase` is not 0. The label is language
 * text number textBase + 2 * format, or the number 2 * format when
 * `textBase` is 0. */
TAVRO_API const char *C00_GetDateFormatString(int32_t format, int32_t textBase, int32_t kind);

/* ---- Arithmetic --------------------------------------------------------- */

/* Moves the instant `date` + `time` by `days` and the span `hhmmss`
 * (HHMMSS): op '+' forwards, '-' backwards, 's' by `hhmmss` read as a signed
 * number of seconds (`days` is then taken from it); other ops leave it.
 * With '+', '-' or 's' a date of 0 or less means today; a negative time
 * means now. Writes the result's date and time to the given outputs and
 * returns 1 when at least one was given and the dates involved are valid;
 * otherwise the outputs get 0. */
TAVRO_API TavroBool C00_DateTimeAddiator(int32_t date, int32_t time, char op, int32_t days,
                                         int32_t hhmmss, int32_t *outDate, int32_t *outTime);

/* From `date1` to `date2`: kind 1 as years * 10000 + months * 100 + days
 * (days borrowed from the length of the earlier date's month), other kinds
 * the number of days. Negative when `date1` is the later one; 0 for equal
 * dates; 0x7FFFFFFF when a date is invalid. */
TAVRO_API int32_t C00_DateDifference(int32_t date1, int32_t date2, int32_t kind);

/* ---- Stopwatches -------------------------------------------------------- */

/* Milliseconds since stopwatch `index` (0 to 9) was last restarted, counted
 * on a 28-bit millisecond clock (one wrap is allowed for); `restart` starts
 * it again. 0 for another index. */
TAVRO_API int32_t C00_StopWatchMs(int32_t index, TavroBool restart);

/* Sleeps `ms` milliseconds when `ms` > 0. */
TAVRO_API void C00_DelayMs(int32_t ms);

#endif
