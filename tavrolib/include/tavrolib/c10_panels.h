/* Module C10, the message panel: the suite's own modal message box.
 *
 * The conventions of c00_frame.h apply. Texts are 8-bit text in the
 * library's code page.
 *
 * A panel is a stay-on-top window with an optional system icon, one text
 * (or up to four texts in columns) and up to four buttons whose captions
 * the caller chooses. The call returns the value of the pressed button:
 *
 *   button 1 → 1    button 2 → 2    button 3 → 4    button 4 → 8
 *
 * 0 when the panel was closed otherwise (Escape, the window's close box) or
 * could not be created (no running Qt application on the calling thread; the
 * reason then goes to the error channel's logs); the forced result when
 * C10_Close closed it.
 *
 * Position and size: a left or top of -99 or more is used as it is, below
 * -99 the panel is centred on the screen in that direction; a width or
 * height above 20 is taken, else the designed size (427 x 175). While fewer
 * than five panels are open, a nested panel is moved 20 pixels right and
 * down per panel already open.
 *
 * Buttons: a null caption shows no button; an empty caption shows none
 * either but counts for the button width: 1 or 2 counted captions give
 * buttons 100 pixels wide, 3 give 85, 4 give 75, none keeps the last width;
 * a buttonWidth above 10 overrides. Buttons sit 8 pixels above the bottom,
 * placed from the right edge (8 pixels in) leftwards, 3 pixels apart, in
 * the order 4, 3, 2, 1; a single button is centred.
 *
 * style: bits 0..3 the default button (1..4, 0 none), which has the focus
 * when the panel shows; the rest the border:
 *   0..15 tool window   16..31 dialog   32..47 none (raised bevel)
 *   48 and above the designed border
 * icon: 1 question, 2 information, 3 warning, 4 error (32 x 32 at 16, 16).
 *
 * Keys: Escape closes with 0; Ctrl+Enter presses the focused button.
 *
 * Text style flags of the columns (16 bits; negative means 32): bits 0..3
 * bold 1, italic 2, underline 4, strike-out 8; bits 4..7 the font size
 * minus 6 points; bits 12..15 the colour from black, navy, maroon, purple,
 * green, teal, olive, silver, gray, blue, red, fuchsia, lime, aqua, yellow,
 * white.
 *
 * Panels may nest: code running while a panel is open (a timer, a message
 * handler) may open another. The control functions act on the innermost
 * open panel; when it ends, the one that opened it is addressed again. They
 * may be called from a timer or a message handler while the panel runs.
 * The panel is registered in the session's window table with the class
 * name "TFormPanylek".
 * Values of `which`: 1, 2, 4, 8 the captions of buttons 1..4; 0x8000 the
 * title; 0x8001..0x8004 the texts 1..4. */
#ifndef TAVROLIB_C10_PANELS_H
#define TAVROLIB_C10_PANELS_H

#include "tavrolib/export.h"

#define C10_RESULT_NONE 2147483647 /* no forced result */

/* Shows the panel with one text and returns the pressed button's value.
 * `owner` is ignored. */
TAVRO_API int32_t C10_UserPanel(TavroWindow owner, int32_t left, int32_t top, int32_t width, int32_t height,
                                const char *title, const char *text, const char *caption1,
                                const char *caption2, const char *caption3, const char *caption4,
                                int32_t buttonWidth, int32_t style, int32_t icon);

/* The same with four texts, each placed by its own left, top, width and
 * style flags: a negative left means 99, a negative top 16, a negative
 * width the panel width - left - 8; every text reaches down to 8 pixels
 * above the buttons; an empty or null text is hidden. When the lefts of all
 * four texts are negative, the texts are laid out in columns: text 1 over
 * the whole width, the other given texts side by side after it. */
TAVRO_API int32_t C10_UserPanelMultiCols(TavroWindow owner, int32_t left, int32_t top, int32_t width,
                                         int32_t height, const char *title,
                                         int32_t left1, int32_t top1, int32_t width1, const char *text1, int32_t style1,
                                         int32_t left2, int32_t top2, int32_t width2, const char *text2, int32_t style2,
                                         int32_t left3, int32_t top3, int32_t width3, const char *text3, int32_t style3,
                                         int32_t left4, int32_t top4, int32_t width4, const char *text4, int32_t style4,
                                         const char *caption1, const char *caption2, const char *caption3,
                                         const char *caption4, int32_t buttonWidth, int32_t style, int32_t icon);

/* Replaces a text of the open panel; 0 when no panel is open, `text` is
 * null or `which` names nothing. */
TAVRO_API TavroBool C10_SetString(int32_t which, const char *text);

/* A text of the open panel (up to 120 characters, in a library buffer);
 * null when no panel is open, `flag` is 0 or `which` names nothing. */
TAVRO_API const char *C10_GetString(int32_t which, int32_t flag);

/* Closes the open panel; its call returns `result`. 0 when no panel is open. */
TAVRO_API TavroBool C10_Close(int32_t result);

#endif
