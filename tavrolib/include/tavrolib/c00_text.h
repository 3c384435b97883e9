/* Module C00, texts: bounded 8-bit and wide strings, blank trimming, search
 * with a persistent cursor, wildcard comparison, replacement, file-name
 * correction, character lists, hexadecimal, tags inside texts, code-page and
 * UTF-8 conversion, numbers held in thousandths.
 *
 * The conventions of c00_frame.h apply. In addition:
 *  - `max` is a maximum number of characters; the buffer holds it plus the
 *    terminator. A negative `max` means unlimited (0x7FFFFFF characters): the
 *    caller then vouches for the buffer's size.
 *  - Wide texts are UTF-16 (`char16_t`), counted in 16-bit units.
 *  - Where a function exists as an 8-bit and a wide form ("W" in its name),
 *    both behave alike. */
#ifndef TAVROLIB_C00_TEXT_H
#define TAVROLIB_C00_TEXT_H

#include "tavrolib/export.h"

#ifndef __cplusplus
#include <uchar.h>
#endif

/* ---- Bounded texts ------------------------------------------------------ */

/* Length of `text`; 0 for null. The wide form stops counting at 16384. */
TAVRO_API int32_t C00_StrLen(const char *text);
TAVRO_API int32_t C00_WStrLen(const char16_t *text);

/* Copies `src` (null: the empty text) into `dst`, at most `max` characters,
 * and terminates it; when `src` ended before `max` (and `max` is not
 * negative) the unit after the terminator is zeroed too. Returns the number
 * of characters copied: a result below `max` means nothing was cut. Null
 * `dst` copies nothing and gives 0. */
TAVRO_API int32_t C00_StrCopyMax(char *dst, const char *src, int32_t max);
TAVRO_API int32_t C00_WStrCopyMax(char16_t *dst, const char16_t *src, int32_t max);

/* As C00_StrCopyMax, recoding each character of 128 and above through
 * `primary` (128 entries, indexed by character - 128) and, when still 128 or
 * above, through `secondary`; a null table is skipped. Returns the length. */
TAVRO_API int32_t C00_StrCopyMaxCpConv(char *dst, const char *src, int32_t max,
                                       const uint8_t *primary, const uint8_t *secondary);

/* Appends `src` to `dst` so that `dst` holds at most `max` characters.
 * A `max` of 0 or more first terminates `dst` at index `max`; `clear`
 * empties `dst` first. Returns the new length. */
TAVRO_API int32_t C00_AddString(char *dst, const char *src, int32_t max, TavroBool clear);
TAVRO_API int32_t C00_WAddString(char16_t *dst, const char16_t *src, int32_t max,
                                 TavroBool clear);

/* Writes `count` copies of `c` at the end of `dst` (with `atStart`: from
 * position 0, so that `dst` becomes just these copies), never beyond `max`
 * characters, and terminates it. Returns the new length. */
TAVRO_API int32_t C00_AddChars(char *dst, char c, int32_t count, int32_t max, TavroBool atStart);
TAVRO_API int32_t C00_WAddChars(char16_t *dst, char16_t c, int32_t count, int32_t max,
                                TavroBool atStart);

/* Brings `text` to `n` characters: a shorter text is padded with `fill`;
 * otherwise it is cut to `n` and, when `tail` is not empty, its last
 * characters are overwritten with `tail`. A negative `n` changes nothing.
 * Returns the new length. */
TAVRO_API int32_t C00_SetStringToNChars(char *text, char fill, int32_t n, const char *tail);
TAVRO_API int32_t C00_WSetStringToNChars(char16_t *text, char16_t fill, int32_t n,
                                         const char16_t *tail);

/* Copies `count` bytes (overlapping areas allowed); nothing when count <= 0. */
TAVRO_API void C00_MemCopy(void *dst, const void *src, int32_t count);

/* Copies at most `max` characters of `src` (null: `dst` itself, in place)
 * into `dst`, replacing every `from` by `to`; replacing by 0 cuts the text at
 * the first `from`. Returns the length. The two names are the same function. */
TAVRO_API int32_t C00_StrCopyReplaceCharMax2(char *dst, const char *src, char from, char to,
                                             int32_t max);
TAVRO_API int32_t C00_StrCopyReplaceCharMax(char *dst, const char *src, char from, char to,
                                            int32_t max);

/* ---- Trimming ----------------------------------------------------------- */

/* Removes from the end of `text` every character below 32 and every `c`;
 * with `squeeze`, runs of `c` inside become one `c`. */
TAVRO_API void C00_BezJalovychZnaku(char *text, char c, TavroBool squeeze);
TAVRO_API void C00_WBezJalovychZnaku(char16_t *text, char16_t c, TavroBool squeeze);

/* Removes trailing characters up to 32 (bytes of 128 and above stay); with
 * `squeeze`, runs of blanks inside become one blank. */
TAVRO_API void C00_BezJalovychMezer(char *text, TavroBool squeeze);
TAVRO_API void C00_WBezJalovychMezer(char16_t *text, TavroBool squeeze);

/* Removes a leading and a trailing double quote, in place. */
TAVRO_API void C00_DeUvoz(char *text);

/* ---- Comparing and searching -------------------------------------------- */

/* Search and comparison flags. */
#define C00_SEARCH_NOCASE 1  /* compare upper-cased */
#define C00_SEARCH_ANYCHAR 2 /* '?' in the pattern matches any one character */

/* 1 when the first `max` characters of `a` and `b` are equal (a negative
 * `max`: as many as the shorter text has); `exact` 0 compares upper-cased.
 * A null text compares equal to anything. The wide form compares exactly. */
TAVRO_API TavroBool C00_CompareStrMax(const char *a, const char *b, int32_t max, TavroBool exact);
TAVRO_API TavroBool C00_CompareWStrMax(const char16_t *a, const char16_t *b, int32_t max);

/* Orders the first `max` characters: -1, 0 or 1 (upper-cased unless
 * `exact`; bytes compare unsigned). A null text gives 0. */
TAVRO_API int32_t C00_CompareStrValue(const char *a, const char *b, int32_t max, TavroBool exact);

/* 1 when `value` lies between the two bounds, given in either order. */
TAVRO_API TavroBool C00_JeMezi(int32_t value, int32_t bound1, int32_t bound2);

/* Index of the `nth` (values below 1 mean 1) occurrence of `c` in the first
 * `max` characters of `text`, counted forwards from `start`, or with
 * `backwards` from `start` towards the beginning (-1: from the last
 * character). -1 when there is none. */
TAVRO_API int32_t C00_SearchCharInStr(char c, const char *text, int32_t max, int32_t nth,
                                      int32_t start, TavroBool backwards);

/* Finds `pattern` in `text`, continuing behind the previous search unless
 * `restart` is set (one cursor for the whole library).
 *  - The text is searched up to `max` characters, or, when `stop` is not 0,
 *    up to its first `stop` character.
 *  - `flags`: C00_SEARCH_NOCASE, C00_SEARCH_ANYCHAR.
 *  - The `*nth` occurrence is wanted (null or below 1: the first); counted
 *    occurrences do not overlap.
 * Found: with `stop` 0 a pointer to the match in `text`; otherwise the text
 * between the match and the stop character (at most 310 characters, in a
 * library buffer). *nth gets the wanted number when found and one less when
 * not; *pos the index of the match, or when nothing was found the index
 * where the last partial match began (0 when none). Null when not found, for
 * an empty pattern and for a null text (these two also reset the cursor). */
TAVRO_API const char *C00_SearchStrInStr(const char *pattern, const char *text, int32_t max,
                                         char stop, int32_t flags, TavroBool restart,
                                         int32_t *nth, int32_t *pos);

/* Compares `text` with a pattern that may begin and end with '*':
 *  - a leading '*' lets the match begin anywhere; without it the match must
 *    begin at position 0;
 *  - a trailing '*' lets anything follow; without it the match must end at
 *    the end of the text;
 *  - the part between (at most 308 characters) is compared under `flags`;
 *    a '*' inside it is an ordinary character. "*" alone matches any text at
 *    position 0.
 * A pattern with both stars is searched as C00_SearchStrInStr searches
 * (from the cursor unless `restart`, the *nth occurrence); any other pattern
 * has one place to match, where it is compared without the cursor.
 * Returns the pointer to the match in `text`, or null. *nth and *pos as in
 * C00_SearchStrInStr. */
TAVRO_API const char *C00_WildCardCompare(const char *pattern, const char *text, int32_t flags,
                                          TavroBool restart, int32_t *nth, int32_t *pos);

/* 1 for an empty list, 0 when `c` occurs in the first `length` characters of
 * `list` (a negative length: all of it), 2 when it does not. */
TAVRO_API int32_t C00_SearchCharInList(char c, const char *list, int32_t length);

/* ---- Replacing ---------------------------------------------------------- */

/* Copies `text` into `out` (at most `max` characters) replacing every
 * occurrence of `what` by `by` (null: nothing). Occurrences are found as
 * C00_SearchStrInStr finds them with `flags`, up to the first `stop`
 * character when `stop` is not 0; the text from there on is copied as it is.
 * `out` may be `text`. Returns 1 when the whole result fitted, otherwise the
 * negative number of characters that were cut off; 0 for a null `out`. */
TAVRO_API int32_t C00_ReplaceStrInStr(const char *what, const char *by, char *out,
                                      const char *text, int32_t max, char stop, int32_t flags);

/* Replaces each single character of `chars` by `by`, one character after the
 * other as C00_ReplaceStrInStr does (texts between the steps hold at most
 * 1500 characters). Returns 1 when nothing was cut, otherwise the result of
 * the first step that cut. */
TAVRO_API int32_t C00_ReplaceMulticharsInStr(const char *chars, const char *by, char *out,
                                             const char *text, int32_t max, char stop,
                                             int32_t flags);

/* ---- File names and paths ----------------------------------------------- */

/* Copies `name` (at most 260 characters) into `out` (at most `max`) without
 * the characters that may not stand in a file name; `out` may be `name`.
 *  kind 0: removes < | > ? * " / \ : and every point;
 *  kind 1: as 0 but keeps the last point;
 *  kind 2: removes < | > ? * and ";
 *  kind 3: as 2 but keeps a pair of enclosing double quotes;
 *  kind 4: removes < | > only.
 * Other kinds remove nothing. Returns the length. */
TAVRO_API int32_t C00_FileNameCorrection(char *out, const char *name, int32_t kind, int32_t max);

/* Turns every slash of `path` into a backslash (`backslash` set) or every
 * backslash into a slash, and appends that separator to a non-empty path
 * that does not end in it while the path stays within `max`. Returns `path`. */
TAVRO_API char *C00_PathSlashCorrection(char *path, int32_t max, TavroBool backslash);

/* ---- Lists and layout --------------------------------------------------- */

/* Breaks `text` into lines of at most `width` characters at the last blank
 * before the limit (a word longer than a line is cut), joined by `newline`
 * (null: CR LF), into `out` (at most `max` characters). A width of 0 or less
 * does not break. Returns the number of lines. */
TAVRO_API int32_t C00_StringWrap(char *out, const char *text, int32_t max, int32_t width,
                                 const char *newline);

/* For a text shorter than 100 characters: kind 1 `left` + text, kind 2
 * text + `right`, kind 3 both (in a library buffer). Other kinds and longer
 * texts return `text` itself. */
TAVRO_API const char *C00_StrSMezerami(const char *text, int32_t kind, char left, char right);

/* Element `index` (from 0) of a list of elements separated by `separator`
 * (at most 1024 characters); null when the list has fewer elements. */
TAVRO_API const char *C00_GetElementStr(const char *text, int32_t index, char separator);

/* Expands a character-list script such as "a-z,0-9,_" into `out` (at most
 * `max` characters): items are separated by commas, an item "x-y" stands
 * for the characters from x to y (bounds in either order, bytes unsigned),
 * any other item for its own characters. Returns the number of characters. */
TAVRO_API int32_t C00_DecodeCharListScript(const char *script, char *out, int32_t max);

/* The value of the first `length` characters of `text` (negative: all) read
 * as hexadecimal digits in either case; any other character counts as the
 * digit 0. The value wraps at 32 bits. */
TAVRO_API int32_t C00_HexStrToInt(const char *text, int32_t length);

/* CR LF. */
TAVRO_API const char *C00_GetCrLf(void);
TAVRO_API const char16_t *C00_GetCrLfW(void);

/* A key name: `prefix`, then "_K%03d" of `k` when k >= 0, then "_A%03d" of
 * `a` when a >= 0 (both taken modulo 100000); "GetIniKey_ERROR" when that
 * is empty. */
TAVRO_API const char *C00_GetIniKey(const char *prefix, int32_t k, int32_t a);

/* Sets or clears bit `bit` (0 to 31) of *word and returns the new word (0
 * for a null word); other bit numbers change nothing. */
TAVRO_API int32_t C00_SetIntBit(int32_t *word, int32_t bit, TavroBool value);
/* Bit `bit` (0 to 31) of `word`; 0 for other bit numbers. */
TAVRO_API TavroBool C00_GetIntBit(int32_t word, int32_t bit);

/* ---- Code pages and wide texts ------------------------------------------ */

/* The library's 8-bit code page, used by every conversion between 8-bit and
 * wide text: 0 (and 3) the ANSI code page Windows-1250, 1 the OEM code page
 * 852, 2 the Macintosh code page 10029, 65001 UTF-8, 28591 to 28606
 * ISO-8859-n, other numbers the Windows code page of that number where the
 * system can convert it. The two flag words are kept for the callers that
 * read them back; conversions always replace a character that the target
 * cannot hold by '?'. Returns 0 (settings unchanged) for a code page the
 * system cannot convert. The library starts with (0, 1, 0). */
TAVRO_API TavroBool C00_SetUnicodeConvert(int32_t codePage, uint32_t toWideFlags,
                                          uint32_t toNarrowFlags);
TAVRO_API void C00_GetUnicodeConvert(int32_t *codePage, uint32_t *toWideFlags,
                                     uint32_t *toNarrowFlags);

/* Conversions into a caller buffer `out` of `count` wide or `bytes` 8-bit
 * units, the terminator included: the result is cut at a whole character
 * and always terminated (nothing is written when the size is 0 or less).
 * A null `out` uses a library buffer of 200 wide or 1024 8-bit units. Each
 * returns the converted text. */

/* 8-bit to wide; with `isWide` `text` is already wide and is returned as it is. */
TAVRO_API const char16_t *C00_StrToWide(char16_t *out, int32_t count, const void *text,
                                        TavroBool isWide);
/* Wide to 8-bit; with `convert` 0 `wide` is already 8-bit and is returned as it is. */
TAVRO_API const char *C00_WideToStr(char *out, int32_t bytes, const void *wide,
                                    TavroBool convert);
/* 8-bit to wide in a library buffer of 64 units. */
TAVRO_API const char16_t *C00_WidingStr64(const char *text);
/* One 8-bit character as a wide one (0 stays 0; '?' when it stands for none). */
TAVRO_API char16_t C00_CharToWide(char c);
/* Wide to UTF-8 and UTF-8 to wide. */
TAVRO_API const char *C00_WideToUtf8(char *out, int32_t bytes, const char16_t *wide);
TAVRO_API const char16_t *C00_Utf8ToWide(char16_t *out, int32_t count, const char *text);

/* Joins five wide texts (null: empty) into `out` when their total length is
 * below `max`; returns that length, or 0 (nothing written) otherwise. */
TAVRO_API int32_t C00_JoinWideStrings(char16_t *out, int32_t max, const char16_t *t1,
                                      const char16_t *t2, const char16_t *t3, const char16_t *t4,
                                      const char16_t *t5);

/* C00_WAddString for a `src` that is wide (`srcIsWide`) or 8-bit (converted
 * character by character). Returns the new length. */
TAVRO_API int32_t C00_AddWideString(char16_t *dst, const void *src, TavroBool srcIsWide,
                                    int32_t max, TavroBool clear);

/* ---- Clipboard and drawn texts ------------------------------------------ */

/* Puts `text` (converted from the library's code page) on the clipboard as
 * text. 0 for a null text or without a GUI application object on the calling
 * thread. */
TAVRO_API TavroBool C00_StrCopyToClipboard(const char *text);

/* Draws `text`, wide (`isWide`) or 8-bit (converted from the library's code
 * page), with the painter `dc` (a QPainter pointer carried pointer-sized) in
 * its font, pen and background mode, the top-left corner of the text at x, y.
 * The clipped form changes no pixel outside the rectangle from (`left`,
 * `top`) to (`left` + `width` - 1, `top` + `height` - 1). Nothing is drawn
 * for a null or inactive painter or a null text. Both return -1. */
TAVRO_API int32_t C00_TextOutW(uintptr_t dc, int32_t x, int32_t y, const void *text,
                               TavroBool isWide);
TAVRO_API int32_t C00_TextOutClipW(uintptr_t dc, int32_t x, int32_t y, const void *text,
                                   TavroBool isWide, int32_t left, int32_t top, int32_t width,
                                   int32_t height);

/* ---- Tags inside texts -------------------------------------------------- */
/* A tag is '<', its name, its value and '>' inside a text, for example
 * "<unit_type:ECG>" with the name "unit_type:". Names are found
 * case-insensitively as written (a name also finds a longer name that
 * begins with it). A tag without its '>' ends at the end of the text. */

/* Finds '<' + name + suffix and returns what follows '<' + name (the suffix
 * included) up to the '>' (at most 280 characters), or null. */
TAVRO_API const char *C00_GetTag(const char *text, const char *name, const char *suffix,
                                 intptr_t reserved1, intptr_t reserved2);
/* The value of the tag `name`, or null. */
TAVRO_API const char *C00_GetTagStr(intptr_t reserved1, const char *text, const char *name,
                                    intptr_t reserved2);

/* *out = `def`; when the tag exists, its value read as a number (with
 * `element` > 0: element `element`, counted from 0, of its comma-separated
 * value). Returns 1 when the value was there. */
TAVRO_API TavroBool C00_GetTagInt(int32_t *out, int32_t def, const char *text, const char *name,
                                  int32_t element);
TAVRO_API TavroBool C00_GetTagFloat(float *out, float def, const char *text, const char *name,
                                    int32_t element);

/* *out = `def`; when the tag exists: `mode` < 0 sets *out to 1 and returns
 * 1; `mode` 0 sets *out to (its number != 0) and returns 1; `mode` > 0
 * returns 0. Returns 0 when the tag does not exist. */
TAVRO_API TavroBool C00_GetTagBool(TavroBool *out, TavroBool def, const char *text,
                                   const char *name, int32_t mode);

/* Sets the value of the tag `name` in `text` (a buffer of `max` characters):
 *  - an existing tag gets `value` in place (the rest of the text moves), or
 *    is removed whole when `value` is empty and `deleteIfEmpty` is set;
 *  - an absent tag is appended as '<' + name + value + '>' unless `value` is
 *    empty and `deleteIfEmpty` is set.
 * A change that would make the text longer than `max` is refused (and an
 * appended tag must leave the text shorter than `max`). Returns 1 when the
 * text changed. */
TAVRO_API TavroBool C00_SetTagStr(char *text, int32_t max, const char *name, const char *value,
                                  TavroBool deleteIfEmpty);
/* C00_SetTagStr with "%d", "%f" or "0"/"1"; with `omitDefault`, a value
 * equal to `def` removes the tag. */
TAVRO_API TavroBool C00_SetTagInt(char *text, int32_t max, const char *name, int32_t value,
                                  int32_t def, TavroBool omitDefault);
TAVRO_API TavroBool C00_SetTagFloat(char *text, int32_t max, const char *name, float value,
                                    float def, TavroBool omitDefault);
TAVRO_API TavroBool C00_SetTagBool(char *text, int32_t max, const char *name, TavroBool value,
                                   TavroBool def, TavroBool omitDefault);
/* Removes the tag `name`; 1 when it was there. */
TAVRO_API TavroBool C00_DeleteTag(char *text, int32_t max, const char *name);

/* ---- Numbers in thousandths --------------------------------------------- */

/* Reads a decimal number such as "123.456" or "-1,5" (the first 25
 * characters) as thousandths: the last '.', ',' or `separator` is the
 * decimal point, up to three decimals count. Saturates at the 32-bit range. */
TAVRO_API int32_t C00_DecimalStrNumTo1000(const char *text, char separator);

/* Thousandths as "[-]whole<separator>ddd" (`separator` 0: a point). */
TAVRO_API const char *C00_DecimalNum1000ToStr(int32_t value, char separator);

/* As C00_DecimalNum1000ToStr with `decimals` digits (0 none and no
 * separator, 1, 2, otherwise 3; the digits are cut, not rounded); a value
 * of 0 with a non-empty `zeroText` gives that text; then `unit1` and `unit2`
 * are appended. At most 40 characters. The two names are the same function. */
TAVRO_API const char *C00_DecimalNum1000ToStrEx2(int32_t value, char separator, int32_t decimals,
                                                 const char *zeroText, const char *unit1,
                                                 const char *unit2);
TAVRO_API const char *C00_DecimalNum1000ToStrEx(int32_t value, char separator, int32_t decimals,
                                                const char *zeroText, const char *unit1,
                                                const char *unit2);

#endif
