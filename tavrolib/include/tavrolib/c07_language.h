/* Module C07, language texts: every user-visible text of a program by
 * number, in the current language, and the program's help.
 *
 * The conventions of c00_frame.h apply.
 *
 * Languages are letters, each with its Windows language identifier:
 *   C 1029 Czech    D 1031 German     E 1033 English   F 1036 French
 *   G 1032 Greek    H 1038 Hungarian  I 1040 Italian   K 1051 Slovak
 *   L 1060 Slovenian  P 1045 Polish   R 1049 Russian   S 3082 Spanish
 *   T 2070 Portuguese
 * '?' stands for the user's default language (from the locale: LC_ALL, else
 * LC_MESSAGES, else LANG). The library starts with that language.
 *
 * Source files. All texts of a program, in all languages, live in one
 * multi-language source file: the executable's path and name with the
 * extension "mls", or, when that file is missing, the program's name with
 * that extension in the installed data folder (below). It is 8-bit text in the library's code page, plain or
 * keyed: byte 0 combined by exclusive-or with '0' is the key with which
 * every byte is combined (a plain file begins with '0', the first digit of
 * its first number; tools/mlskey keys and unkeys files). Every control
 * character ends a line.
 *  - "NNNNNLCtext": a header of five digits (the number; with a header
 *    length n, n - 2 digits), the language letter L and the category
 *    character C, then the text. One double quote at the end of a text is
 *    dropped, so a text can keep trailing blanks.
 *  - L is a language letter, '+' (every language) or '@' (a fallback,
 *    taken unless the line before of the current language or '+' had the
 *    same number). The last text of a number wins.
 *  - C must be in the category list (an empty list takes every category).
 *  - A line that begins with another character than a digit is a variant
 *    line: it is read without that character when the character is the
 *    variant letter or '@', or when the variant letter is '@' and the
 *    character is no point; otherwise it is left out (so lines beginning
 *    with a point are comments). The first line is never a variant line.
 *  - Number 1 lines, "[X] name" in any language, make the language list.
 *    When the list has lines but none of the current language, the texts
 *    are read in English (E).
 *  - Texts whose category is the export marker read as its replacement.
 *
 * Language files. A language file is an INI file (module C15) named
 * program + '#' + letter + ".lng" (for example setup#E.lng), where the
 * program is the executable's name without extension:
 *   [LngInfo]        MyCopyright   credit line of the translation
 *   [LngMenu]        ItemText      the language's line of the language list
 *   [LngDictionary]  V00012        text 12 for variant V; x00012 for every
 *                                  variant (the section "Dictionary" too)
 *   [Info]           RecDescription, AppDescription, IconText; and Date,
 *                    ProductCompany, ExeName written when it is installed
 * They lie in the first of the path system's folder 6, the common data
 * folder + program + '/' and the installed data folder that holds one, else
 * in the application folder (the choice is made at the first need and
 * kept). The installed data folder is the real executable's folder +
 * "/../share/tavro/" + program + '/', where an installed suite keeps the
 * program's data (its executables lie in prefix/bin); it counts only when
 * it exists. A link to a program (a kind of the viewer) is the program it
 * links to: the program name comes from the executable file itself. Their ItemText lines
 * join the language list, and the texts of the current language's file
 * replace those of table 0.
 *
 * Text tables: ten, numbered 0 to 9. Table 0 holds the program's own texts,
 * the others the texts of further source files. Texts returned by C07_Tx
 * and its relatives stay valid until their table is loaded again. */
#ifndef TAVROLIB_C07_LANGUAGE_H
#define TAVROLIB_C07_LANGUAGE_H

#include "tavrolib/export.h"

/* ---- Loading the texts --------------------------------------------------- */

/* Loads table `table` (0 to 9) from a source file:
 *  - the file: with `useStored`, a non-empty `source` (at most 8
 *    characters) is remembered, and the file is the executable's path and
 *    name with the remembered text as extension (or its installed copy, as for
 *    "mls" above); without `useStored`,
 *    `source` is the file itself. Without either, the program's "mls" file;
 *  - with `load`, the file is read twice: once to count the characters and
 *    the record count (the last number + 1) it needs, once into the table.
 *    A `length` of 0 takes the counted length; the count is always the
 *    counted one. Without `load`, a table of `length` characters and
 *    `count` numbers is made empty.
 * 0 when the table number is invalid, the file (with `load`) does not
 * exist or cannot be read, a length or count is below 1 or too large, or
 * memory runs out; the table is then free and C07_Tx gives placeholders. */
TAVRO_API TavroBool C07_TxInit3(int32_t length, int32_t count, const char *source, TavroBool useStored,
                                int32_t table, TavroBool load);
/* C07_TxInit3(..., load 1). */
TAVRO_API TavroBool C07_TxInit2(int32_t length, int32_t count, const char *source, TavroBool useStored,
                                int32_t table);
/* C07_TxInit2(length, count, source, 1, 0): the program's own texts. */
TAVRO_API TavroBool C07_TxInit(int32_t length, int32_t count, const char *source);

/* Sets the variant letter, the table's header length (when not 0; 3 to 12)
 * and the category list (a character-list script such as "a-z,0-9" of
 * C00_DecodeCharListScript, at most 100 characters; null: every category),
 * then C07_TxInit2. */
TAVRO_API TavroBool C07_TxInitEx2(char variant, int32_t headerLength, const char *categories, int32_t length,
                                  int32_t count, const char *source, TavroBool useStored, int32_t table);
/* C07_TxInitEx2(variant, 0, null, length, count, source, 1, 0). */
TAVRO_API TavroBool C07_TxInitEx(char variant, int32_t length, int32_t count, const char *source);

/* Reads the source file `file` into the table as it is made: texts whose
 * number has no slot only raise the record count, a table without a store
 * is only counted. A null or empty `file` only empties the table. A file
 * that cannot be opened shows the message "??? - " + file and gives 0. */
TAVRO_API TavroBool C07_TxLoadDecode2(const char *file, int32_t table);
/* C07_TxLoadDecode2(file, 0). */
TAVRO_API TavroBool C07_TxLoadDecode(const char *file);

/* ---- Texts --------------------------------------------------------------- */

/* The text of `number` in `table`. Without one (the table is not ready,
 * the number is not between 0 and the record count, or it has no text):
 * with `placeholder` "#id%04d" of the number (for example "#id0012"),
 * otherwise the empty text. An invalid table gives the empty text. The
 * number and table are remembered as the last request. */
TAVRO_API const char *C07_Tx2(int32_t number, TavroBool placeholder, int32_t table);
/* C07_Tx2(number, 1, 0). */
TAVRO_API const char *C07_Tx(int32_t number);

/* The number of the last request, and its table into *table. */
TAVRO_API int32_t C07_GetLastTxIndex(int32_t *table);
/* The record count of `table` (0 for an invalid table). */
TAVRO_API int32_t C07_GetMaxIndex(int32_t table);
/* Whether table 0 / `table` is ready. */
TAVRO_API TavroBool C07_TxGetReady(void);
TAVRO_API TavroBool C07_TxGetReady2(int32_t table);

/* ---- Filtered texts -------------------------------------------------------- */
/* A filtered text begins with a hexadecimal code of the table's prefix
 * length (1 to 8, default 8) and one separator, for example
 * "00000003 Item". */

/* The text of `number` without code and separator when its code passes the
 * table's mask (default all bits): with `mode` 1 when the code shares a bit
 * with the mask in each of the groups 0x1F, 0x1FFE0 and 0xFF000000, or is
 * 0xFFFFFFFF; with another mode when code & mask is not 0. Null for a text
 * that fails or is not longer than its code, and for an invalid table. */
TAVRO_API const char *C07_TxFiltered(int32_t number, int32_t mode, int32_t table);

/* Sets the table's mask and, when 1 to 8, its prefix length; returns the
 * mask (0 for an invalid table). */
TAVRO_API int32_t C07_SetFiltering(int32_t mask, int32_t prefixLength, int32_t table);

/* A non-zero `mask` becomes the table's mask; returns the table's mask (0
 * for an invalid table). Exported under this name, underscore included. */
TAVRO_API int32_t _C07_GetSetFilterMask(int32_t mask, int32_t table);

/* The number from `from` up to, not including, `to` (when above 0) and the
 * record count whose text equals `text` (exact case; with `prefixMatch` the
 * shorter of the two lengths is compared), taken through the filter of
 * C07_TxFiltered with `mask` and `mode` when `mask` is not 0. The longest
 * match wins (the first of equal ones); its length goes to *length. 0 when
 * nothing matches. */
TAVRO_API int32_t C07_FindIndexOf(const char *text, int32_t from, int32_t to, int32_t *length,
                                  TavroBool prefixMatch, int32_t mask, int32_t mode, int32_t table);

/* ---- Languages ------------------------------------------------------------- */

/* Sets the current language: '?' takes C07_GetDefaultJazyk(1); the
 * identifier is `identifier`, or when 0 the letter's own (a letter without
 * one keeps the previous identifier). Texts already loaded stay until they
 * are loaded again. Returns 1; 0, and nothing changes, for a character
 * that is no ASCII letter. */
TAVRO_API TavroBool C07_SetJazyk(char letter, int32_t identifier);

/* The current language letter, and its identifier into *identifier. */
TAVRO_API char C07_GetJazyk(int32_t *identifier);

/* The letter of the user's (`user` 1) or the system's (0: the locale
 * settings in /etc) default language; the current identifier becomes that
 * language's identifier. English for a language without a letter. */
TAVRO_API char C07_GetDefaultJazyk(TavroBool user);

/* The language list: "[X] name" lines joined by CR LF (at most 1050
 * characters), from the last reading of table 0. */
TAVRO_API const char *C07_GetJazItemsStr(void);

/* The position (from 0) of the current language's line among the lines of
 * the list that begin with '['; 0 when it is not there. */
TAVRO_API int32_t C07_GetJazSelIndex(void);

/* Texts of the category `marker` (0: none) read as `text` (at most 64
 * characters) from the next loading on. */
TAVRO_API void C07_SetLngExpMode(char marker, const char *text);

/* The credit line (MyCopyright) of the current language file. */
TAVRO_API const char *C07_TxGetPgCopyright(void);

/* ---- Descriptions of a program -------------------------------------------- */

/* Reads the tags "<RecDescription_K/L:...>", "<AppDescription_K/L:...>" and
 * "<IconText_K/L:...>" (K = `kind`, L = `letter`, '?' the current language)
 * from the first 1024 bytes of the source file `source` (null or empty: the
 * program's "mls" file) into `rec` (at most 100 characters), `app` (100)
 * and `icon` (50); each buffer is optional. A tag missing for L is looked
 * for under up to two further letters: after E comes '@', after K comes C,
 * after any other letter E. A tag found nowhere gives the empty text.
 * 1 when the file was read. */
TAVRO_API TavroBool C07_GetMlsFileInfoStrings(const char *source, char kind, char letter, char *rec, char *app,
                                              char *icon);

/* Reads the keys RecDescription (at most 1100 characters), AppDescription
 * (1100) and IconText (1050) of section Info of a language file into the
 * optional buffers (a missing key gives the empty text). The file: with
 * `letter` '*', `name` itself; otherwise, with '?' meaning the current
 * language, the common data folder + name + '/' + name + '#' + letter +
 * ".lng", where a null or empty name is the "pssnm:" tag of the program's
 * version comments, else the program name. 1 when the file exists. */
TAVRO_API TavroBool C07_GetLngFileInfoStrings(const char *name, int32_t reserved, char letter, char *rec,
                                              char *app, char *icon);

/* Installs the language file `file` (extension "lng") as a plug-in:
 *  - the program is the file's name without extension up to its first '#',
 *    or Info/ExeName up to a point when the file has one; the language is
 *    the second character of LngMenu/ItemText, which the file must have;
 *  - the file is copied (replacing an older copy, keeping its attributes)
 *    to program + '#' + letter + ".lng" in the folder common data folder +
 *    program + '/', which is made;
 *  - in the copy Info/Date becomes today (YYYYMMDD) when it was 0, and
 *    Info/ProductCompany and Info/ExeName are written.
 * The library's start imports the first file name parameter of the command
 * line. 1 when the copy was made. */
TAVRO_API TavroBool C07_ImportLanguagePluggin(const char *file);

/* ---- Help ------------------------------------------------------------------ */
/* Help files lie in the application folder, else in the installed data
 * folder (see the language files above), named after the program (or
 * the forced help name) + '_' + language letter: HTML ("html", "htm") or
 * PDF help, shown with the desktop's viewer (xdg-open). Windows help files
 * ("chm", "hlp") are found too but cannot be shown here. */

/* Chooses the help file and returns it (at most 410 characters):
 *  - the name is `name`, else the forced help name, else the program name;
 *  - with an extension the file is name + "_L." + extension, or when that
 *    does not exist the program's own file with that extension; each is
 *    looked for in the application folder, then in the installed data
 *    folder;
 *  - without one the viewable kinds are tried first, in the current
 *    language and then the fallback language, then the Windows kinds;
 *  - when the file does not exist, the language falls back once (K to C,
 *    any other letter to E);
 *  - with `window`, ">" + window follows the file name.
 * The result is remembered as the chosen help file. */
TAVRO_API const char *C07_GetHelpFileName(const char *extension, const char *name, const char *window);

/* Sets (at most 50 characters) or, with null or empty, clears the name used
 * for help files instead of the program name. Returns it. */
TAVRO_API const char *C07_SetHelpForcedSubname(const char *name);

/* Help commands (the numbers of the Windows help). */
#define C07_HELP_CONTEXT 1 /* show the topic of a context number */
#define C07_HELP_QUIT 2    /* forget the chosen help file */

/* Shows the help: when no file is chosen yet, or `extension` or `window` is
 * given, C07_GetHelpFileName chooses one first. `context` >= 0 asks for
 * that topic, a negative context sends `command` with `data`. The quit
 * command forgets the chosen file; every other command opens it with
 * xdg-open (the viewer shows the file from its beginning). A missing file
 * ("??? - " + file) and a Windows help file are told in a message box.
 * 1 when the viewer took the file (and for quit). */
TAVRO_API TavroBool C07_HelpCommand(int32_t context, uint32_t command, uintptr_t data, const char *extension,
                                    const char *name, const char *window);

/* The four command pairs of the F1 key (pair 0 plain, 1 Shift, 2 Ctrl,
 * 3 the fourth shift state). */
TAVRO_API void C07_SetHelpCommands(uint32_t command0, uintptr_t data0, uint32_t command1, uintptr_t data1,
                                   uint32_t command2, uintptr_t data2, uint32_t command3, uintptr_t data3);

/* Keyboard hook: for F1 (key 112) shows help and returns 0; shift states 1,
 * 4 and 8 take command pairs 1, 2 and 3, any other takes `command` and
 * `data`, or pair 0 when `command` is 0. Other keys come back unchanged. */
TAVRO_API int32_t C07_Klavesa(int32_t key, int32_t shiftState, uint32_t command, uintptr_t data,
                              const char *extension, const char *name);

#endif
