/* scribo: the rich-text editor library (libscribo.so).
 *
 * A host program opens editor windows, fills them with RTF or plain text,
 * reads the text back as RTF, plain text, lines or a picture, prints it page
 * by page, and learns of what the user does through notifications.
 *
 * Conventions:
 *  - Every function has C linkage and returns its result; no exception
 *    leaves it. Call them on the host's GUI thread, with a QApplication.
 *  - Texts are 8-bit, zero-terminated, in the code page of lib_tavrolib.so
 *    (C00_SetUnicodeConvert). A null text stands for an empty one.
 *  - Truth arguments are 32-bit; only their low byte counts.
 *  - Platform objects cross by pointer and stay the caller's (one Qt build
 *    for host and library): a byte stream is a QIODevice (only a QBuffer or
 *    a QFile can be emptied), a list of lines a QStringList, a bitmap a
 *    QImage, a device context a QPainter, a printer a QPainter that is
 *    active on a QPagedPaintDevice (QPrinter, QPdfWriter) so that the host
 *    may draw on the same page; windows are QWidgets, the notification
 *    target any QObject.
 *  - An EditorHandle is valid from OpenEditor until CloseEditor. A null,
 *    closed or unknown handle, or a null or closed stream, does nothing and
 *    gives 0.
 *  - Two halves packed into one 32-bit result (high shl 16 or low) saturate
 *    at 0xFFFF each.
 *
 * The library binds C16_ErrWatch, C07_TxInit, C07_TxInit3, C07_Tx2,
 * C07_GetMaxIndex, C07_GetJazyk, C04_PS_GetFolderFile, C04_GetApplicationPath,
 * C00_GetUnicodeConvert and the INI functions C15_IniOpen, C15_IniReadWrite
 * and C15_IniClose by name from the lib_tavrolib.so that the host loaded.
 * When one is missing OpenEditor returns null and names it on stderr.
 *
 * Language: the editor's own texts (status bar, menus, dialogs, messages)
 * come from its text table scribo.mls, beside libscribo.so or in
 * share/tavro/scribo/ of an installation, in the library's current language
 * (C07_GetJazyk) when OpenEditor is called; numbers are written as that
 * language writes them. SetLanguageItem overrides the items it sets.
 *
 * Files: the settings file is the path system's per-user settings file
 * (kind 9) named after the host program with "EdDll" appended, for example
 * "imagoraEdDll@u.ini":
 *   [FORMxxxx] (xxxx: the message number, four upper-case hex digits)
 *     Left, Top, Width, Height   place of a floating editor; -1 keeps the
 *                                window's own; read at open, written at close
 *   [FORMAT] LineFeed ("[n]"), HorizTab ("[t]")  phrase markers
 *   [PHRASE] WithCRLF (1)        a phrase is inserted with its line end
 * The phrase file "<host>EdPhr@u.dxt" beside it is RTF, one phrase per
 * line (an older "fraze.dxt" in the program folder is taken over while the
 * user has none); the GDT item file is "<host>EdGdt@u.ini" (see
 * LoadProtectedItems).
 *
 * RTF from other word processors: what the editor cannot show, it keeps.
 * Shown: bold, italic, underline, strike, colours, sizes, alignment, super-
 * and subscript (\super \sub \up \dn), tab stops (\tx, right, centre and
 * decimal), page breaks (\page, \pagebb; PrintEditor begins a page there),
 * tables with merged cells, borders and shading, and PNG, JPEG and DIB
 * pictures at their shown size (goal size times \picscalex/\picscaley),
 * also as shapes (\shp) and as \shppict, once each. Shown the editor's way
 * and written back as read: paragraph indents (\li \ri \fi), which the
 * editor replaces by its own margins on screen. Kept and written back
 * unchanged: tab leaders, headers and footers (\header, \footer and their
 * l/r/f forms) and unknown \* destinations, written after the colour
 * table, their font and colour numbers as they were. Replaced: the font
 * family, by the editor's text font (SetEditorFontName). A table that
 * begins the text gains no empty paragraph before it.
 */
#ifndef SCRIBO_H
#define SCRIBO_H

#include <stdint.h>

#ifdef __cplusplus
#include <QEvent>
#include <QtCore/qcontainerfwd.h>
class QImage;
class QIODevice;
class QObject;
class QPainter;
class QWidget;
#define SCRIBO_API extern "C" __attribute__((visibility("default")))
#else
typedef struct QImage QImage;
typedef struct QIODevice QIODevice;
typedef struct QObject QObject;
typedef struct QPainter QPainter;
typedef struct QStringList QStringList;
typedef struct QWidget QWidget;
#define SCRIBO_API __attribute__((visibility("default")))
#endif

/* An open editor window. */
typedef struct ScriboEditor *EditorHandle;

/* The place of a tool control: -1 in a field keeps the control's value. */
typedef struct ScriboControlRect {
    int32_t left, top, width, height;
} ScriboControlRect;

/* Tool controls, the indexes of SetControls, SetGlyph and its flags. */
#define SCRIBO_BOLD 1
#define SCRIBO_ITALIC 2
#define SCRIBO_UNDERLINE 3
#define SCRIBO_COLOUR 4
#define SCRIBO_SORT 5
#define SCRIBO_PHRASES 6
#define SCRIBO_GDT 7
#define SCRIBO_NOTEPAD 8
#define SCRIBO_MARGINS 9
#define SCRIBO_PHRASE_ADD 10
#define SCRIBO_PHRASE_DELETE 11
#define SCRIBO_CONTROLS 11

/* Notification codes (wParam); lParam as listed. */
#define WP_DEBUG 1         /* never sent */
#define WP_LOAD 2          /* size of the loaded stream */
#define WP_MODIFY 3        /* CurLine shl 16 or CurCol */
#define WP_EDITORCLICK 4   /* x shl 16 or y of a mouse release in the text */
#define WP_BUTTONCLICK 5   /* 1 bold, 2 italic, 3 underline, 4 colour */
#define WP_RESIZE 6        /* width shl 16 or height */
#define WP_KEYPRESSED 7    /* flags shl 16 or character; flags 0x0001 Shift, 0x0010 Alt,
                              0x0100 Ctrl, 0x1000 left button */
#define WP_SELECTION 8     /* selection start shl 16 or selection length */
#define WP_PHRASE 9        /* index of the inserted phrase */
#define WP_PHRASESON 10    /* number of phrases; sent, not posted */
#define WP_PHRASESOFF 11   /* number of phrases */
#define WP_LENGTH 12       /* new length or (old length shl 16) */
#define WP_PHRASEADD 13    /* number of phrases or (result shl 16) */
#define WP_PHRASEDELETE 14 /* number of phrases or (result shl 16) */
#define WP_HELP 20         /* 0 */
#define WP_ERROR 30        /* 1 settings file not writable, 2 phrase file not readable */
#define WP_OPEN 91         /* width shl 16 or height */
#define WP_SHOW 92         /* width shl 16 or height */
#define WP_HIDE 93         /* 0 */
#define WP_SETEDITOR 94    /* |MaxChars| (bits 0-14), 0x8000 when MaxChars < 0, MaxLines shl 16 */
#define WP_CLOSE 99        /* 0 closed by the user (only hidden), 1 by CloseEditor */

#ifdef __cplusplus
/* A notification: posted to the notification object (WP_PHRASESON sent).
 * Its event type is ScriboNotification::Type; `message` is the number the
 * host gave to OpenEditor. */
class ScriboNotification : public QEvent {
public:
    static constexpr QEvent::Type Type = static_cast<QEvent::Type>(QEvent::User + 0x5C1);
    ScriboNotification(uint32_t message, uint32_t wParam, int32_t lParam)
        : QEvent(Type), message(message), wParam(wParam), lParam(lParam)
    {
    }
    uint32_t message;
    uint32_t wParam;
    int32_t lParam;
};
#endif

/* ---- Windows ---------------------------------------------------------- */

/* Opens a hidden editor window: floating (a top-level window that stays on
 * top) when `parent` is null, else docked into `parent` without a border.
 * Notifications go to `notify` under `message` (its low 16 bits).
 * `application` is the host's main window (may be null). Posts WP_OPEN.
 * Null when a lib_tavrolib.so function is missing or without a
 * QApplication. */
SCRIBO_API EditorHandle OpenEditor(QWidget *application, QWidget *parent, QObject *notify, int32_t message,
                                   const char *caption);

/* Applies each of left, top, width, height that is not negative (a docked
 * editor in its parent's coordinates), a non-null caption, and shows the
 * window in front. */
SCRIBO_API void ShowEditor(EditorHandle editor, int32_t left, int32_t top, int32_t width, int32_t height,
                           const char *caption);
SCRIBO_API void HideEditor(EditorHandle editor);

/* Writes the window's place into the settings file (WP_ERROR 1 when it
 * cannot), posts WP_CLOSE 1 and destroys the window. */
SCRIBO_API void CloseEditor(EditorHandle editor);

/* Focuses the text when the window is visible, scrolls the caret into view;
 * CurLine shl 16 or CurCol. */
SCRIBO_API int32_t FocusEditor(EditorHandle editor);

/* -1 hidden, 1 visible and on top of others, 0 visible otherwise. */
SCRIBO_API int32_t GetEditorOrder(EditorHandle editor);

/* ---- Set-up ----------------------------------------------------------- */

/* Margins (pixels) and limits: `lines` the most lines (its magnitude; 0 no
 * limit), `chars` characters per line (0 none; negative: a hard limit that
 * refuses typing beyond its magnitude). With both, the text holds at most
 * lines * (|chars| + 2) + 2 characters. Posts WP_SETEDITOR. */
SCRIBO_API void SetEditor(EditorHandle editor, int32_t leftMargin, int32_t rightMargin, int32_t lines,
                          int32_t chars);

/* Size constraints of the window; 0 removes one. */
SCRIBO_API void SetDimensions(EditorHandle editor, int32_t minHeight, int32_t maxHeight, int32_t minWidth,
                              int32_t maxWidth);

/* Layout 0: tool panel at the left `size` pixels wide, 1: on top `size`
 * high, 2: hidden. flags[i] (low byte) shows control i + 1 at rects[i]'s
 * left and top (the colour and phrase lists take width and height too);
 * null arrays leave the controls. */
SCRIBO_API void SetControls(EditorHandle editor, int32_t layout, int32_t size, const int32_t *flags,
                            const ScriboControlRect *rects);

/* Fills `rect`. */
SCRIBO_API void PropRect(ScriboControlRect *rect, int32_t left, int32_t top, int32_t width, int32_t height);

/* The picture of a button (1, 2, 3, 5, 7, 8, 10, 11) from a bitmap file in
 * `stream` (read from position 0); other indexes and data that is no
 * picture change nothing. */
SCRIBO_API void SetGlyph(EditorHandle editor, int32_t index, QIODevice *stream);

/* The free label: caption always; font name when not empty; size when not
 * negative; colour (0x00BBGGRR) and style (bits 0 bold, 1 italic,
 * 2 underline, 3 strike-out) always; each of left, top, width, height when
 * not negative; visibility always. */
SCRIBO_API void SetLabel(EditorHandle editor, const char *caption, const char *fontName, int32_t fontSize,
                         uint32_t fontColour, int32_t fontStyle, int32_t left, int32_t top, int32_t width,
                         int32_t height, int32_t visible);

/* Language item 2 to 14 (see the notification and status texts); other
 * items are ignored. Item 13 or 14 "-" hides that context-menu item. */
SCRIBO_API void SetLanguageItem(EditorHandle editor, int32_t item, const char *text);

/* 1 the colour list, 2 the phrase list, 3 the text (as FocusEditor). */
SCRIBO_API void SetControlFocus(EditorHandle editor, int32_t which);
SCRIBO_API void SetStatusBar(EditorHandle editor, int32_t visible);
/* 0 phrases in file order, 1 sorted; other values keep the order. */
SCRIBO_API void SetSortPhrases(EditorHandle editor, int32_t mode);

/* The text font, applied at once to the whole text and kept for every later
 * re-application of the paragraph format. The character set chooses the
 * code page of the RTF the editor writes (238: 1250; 1, the default: the
 * library's code page). */
SCRIBO_API void SetEditorFontName(EditorHandle editor, const char *name);
SCRIBO_API void SetEditorFontSize(EditorHandle editor, int32_t points);
SCRIBO_API void SetEditorCharSet(EditorHandle editor, int32_t charset);

/* ---- Text ------------------------------------------------------------- */

/* Replaces the text with the whole stream (from position 0), as RTF or as
 * plain text; clears the modified state; posts WP_LOAD. The stream's size.
 * What RTF the editor cannot show is kept for GetRtfFromEditor (above). */
SCRIBO_API int64_t SendRtfToEditor(EditorHandle editor, QIODevice *stream, int32_t isRtf);

/* Writes the text at the stream's position, as RTF or as plain text (lines
 * ended by CR LF); the number of bytes written. */
SCRIBO_API int64_t GetRtfFromEditor(EditorHandle editor, QIODevice *stream, int32_t asRtf);

/* Writes the text as plain lines (each ended by CR LF) into an empty
 * stream; without `plain` hidden text is left out. The stream's size. */
SCRIBO_API int64_t GetTxtFromEditor(EditorHandle editor, QIODevice *stream, int32_t plain);

/* Fills `lines` (cleared first) with the lines of the text; without
 * `keepMarkers` the item markers "<[...]" and "[...]>" are taken out of each
 * line. The total length with a line break of two after each line. */
SCRIBO_API int64_t GetStringsFromEditor(EditorHandle editor, QStringList *lines, int32_t keepMarkers);

/* The text area drawn from the first line on a transparent `bitmap` that
 * takes the area's size; width shl 16 or height. */
SCRIBO_API int32_t GetBmpFromEditor(EditorHandle editor, QImage *bitmap);
/* The same drawn through the caller's painter at its origin. */
SCRIBO_API int32_t GetHdcBmpFromEditor(EditorHandle editor, QPainter *painter);

/* Prints one page of the text from character `first` into the rectangle
 * (device pixels of the painter's device), formatted or as plain black
 * text; the text, selection and undo history stay as they were and no
 * WP_MODIFY follows. The caller starts and ends pages (the host draws its
 * own parts on the same page). Returns the first character of the next
 * page, 0 when the text is done (an empty text prints nothing). */
SCRIBO_API int32_t PrintEditor(EditorHandle editor, QPainter *printer, int32_t left, int32_t top, int32_t right,
                               int32_t bottom, int32_t formatted, int32_t first);

/* True when the text is modified; with a non-zero `flag` the text is then
 * marked unmodified and the modified status is emptied. */
SCRIBO_API int32_t RtfChanged(EditorHandle editor, int32_t flag);

/* The size that GetRtfFromEditor would write with the same flag. */
SCRIBO_API int64_t RtfLength(EditorHandle editor, int32_t asRtf);

/* GDT items of the host's item file ("<host>EdGdt@u.ini": [ITEMS] Count,
 * [ITEMn] GDT, Name, Check). LoadProtectedItems appends the line
 * " <[code]name[code]>" of every checked item to the text, the codes hidden
 * and the line head protected, followed by ":"; the number of lines added.
 * ExportGDT gives, for each item in order, the first text line that holds
 * its item line, each preceded by CR LF ("" when none); the text stays
 * valid until the next ExportGDT. Both work on the editor they are given. */
SCRIBO_API int32_t LoadProtectedItems(EditorHandle editor);
SCRIBO_API const char *ExportGDT(EditorHandle editor);

/* Scrambles (or unscrambles data framed by 0xFF ... 0xFF) the whole stream
 * in place with key(i) = (base + i mod period) mod 256, period its low
 * byte. The new size; 0 for an empty, null or closed stream or one that
 * cannot be emptied (not a QBuffer or QFile); -1 when the period's low byte
 * is 0. */
SCRIBO_API int64_t PchToEnDe(QIODevice *stream, int32_t base, int32_t period);

#endif
