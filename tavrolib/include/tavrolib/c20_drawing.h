/* Module C20, drawing styles: text styles and pen-and-brush styles as small
 * handles, drawing with them on a painter, the library's element colour.
 *
 * A device context `dc` is a QPainter pointer carried pointer-sized (as in
 * c00_text.h); a null or inactive painter draws nothing. Colours are
 * Windows colour values: red in the low byte, then green, then blue; -1
 * where it stands for "leave as it is". Styles belong to the caller from
 * their open function to their close function; selecting one copies its
 * font, pen or brush into the painter.
 *
 * The conventions of c00_frame.h apply. */
#ifndef TAVROLIB_C20_DRAWING_H
#define TAVROLIB_C20_DRAWING_H

#include "tavrolib/export.h"

typedef struct C20TextStyle C20TextStyle;
typedef struct C20PenBrushStyle C20PenBrushStyle;

/* Flags of a text style. */
enum {
    C20_TEXT_BOLD = 1,
    C20_TEXT_ITALIC = 2,
    C20_TEXT_UNDERLINE = 4,
    C20_TEXT_STRIKE_OUT = 8
};

/* A new text style set up by C20_SetTextStyleParams; null for a null or
 * empty face name or without a Qt application on the calling thread. */
TAVRO_API C20TextStyle *C20_OpenTextStyle(const char *faceName, int32_t flags, int32_t width,
                                          int32_t height, int32_t escapement, int32_t textColour,
                                          int32_t backColour, int32_t backMode, uintptr_t dc);

/* Sets the style's font: `faceName`, the pixel height |`height`| (0: the
 * family's default), an average character width `width` (0 or less: the
 * font's own), the C20_TEXT_ flags. `escapement` (tenths of a degree) is
 * kept and not applied: a painter's fonts do not turn. Keeps flags, height
 * and the three colour values (`backMode` 0 opaque, above 0 transparent,
 * -1 leave). When `dc` is given the style is selected into it.
 * Returns the style's height; 0 for a null style or face name. */
TAVRO_API int32_t C20_SetTextStyleParams(C20TextStyle *style, const char *faceName, int32_t flags,
                                         int32_t width, int32_t height, int32_t escapement,
                                         int32_t textColour, int32_t backColour, int32_t backMode,
                                         uintptr_t dc);

/* Frees the style; 1, or 0 for null. */
TAVRO_API int32_t C20_CloseTextStyle(C20TextStyle *style);

/* Selects the style's font into `dc`. A negative colour or mode argument
 * takes the style's own value; one that is then still negative leaves the
 * painter's. The text colour is the painter's pen colour (texts are drawn
 * with the pen), the background colour its background, mode 0 an opaque
 * background and a mode above 0 a transparent one. Returns the style's
 * height; 0 for a null style or dc. */
TAVRO_API int32_t C20_SelectTextStyle(C20TextStyle *style, uintptr_t dc, int32_t textColour,
                                      int32_t backColour, int32_t backMode);

/* `kind` 1: the style's height; anything else 0. */
TAVRO_API int32_t C20_GetTextProperties(C20TextStyle *style, int32_t kind, int32_t reserved1,
                                        int32_t reserved2);

/* As C00_TextOutW and C00_TextOutClipW; both return -1. */
TAVRO_API int32_t C20_TextOutW(uintptr_t dc, int32_t x, int32_t y, const void *text,
                               TavroBool isWide);
TAVRO_API int32_t C20_TextOutClipW(uintptr_t dc, int32_t x, int32_t y, const void *text,
                                   TavroBool isWide, int32_t left, int32_t top, int32_t width,
                                   int32_t height);

/* Pen styles and hatches. */
enum {
    C20_PEN_SOLID = 0,
    C20_PEN_DASH = 1,
    C20_PEN_DOT = 2,
    C20_PEN_DASH_DOT = 3,
    C20_PEN_DASH_DOT_DOT = 4,
    C20_PEN_NULL = 5,
    C20_PEN_INSIDE_FRAME = 6,
    C20_HATCH_HORIZONTAL = 0,
    C20_HATCH_VERTICAL = 1,
    C20_HATCH_FORWARD_DIAGONAL = 2,  /* '\' */
    C20_HATCH_BACKWARD_DIAGONAL = 3, /* '/' */
    C20_HATCH_CROSS = 4,
    C20_HATCH_DIAGONAL_CROSS = 5
};

/* A new pen-and-brush style set up by C20_SetPenBrushStyleParams. */
TAVRO_API C20PenBrushStyle *C20_OpenPenBrushStyle(int32_t penStyle, int32_t penWidth,
                                                  int32_t penColour, int32_t hatch,
                                                  int32_t reserved, int32_t brushColour,
                                                  uintptr_t dc);

/* Pen: with `penWidth` above 0 the C20_PEN_ style (an unknown one is solid)
 * in `penColour`; otherwise no pen (nothing is drawn by it). Brush: a hatch
 * C20_HATCH_ in `brushColour`, any other value a solid brush. When `dc` is
 * given the style is selected into it. 1, or 0 for a null style. */
TAVRO_API int32_t C20_SetPenBrushStyleParams(C20PenBrushStyle *style, int32_t penStyle,
                                             int32_t penWidth, int32_t penColour, int32_t hatch,
                                             int32_t reserved, int32_t brushColour, uintptr_t dc);

/* Frees the style; 1, or 0 for null. */
TAVRO_API int32_t C20_ClosePenBrushStyle(C20PenBrushStyle *style);

/* Selects the brush, then the pen, into `dc`. A painter keeps no pen
 * objects to hand back: 1 when selected, 0 for a null style or dc. */
TAVRO_API TavroBool C20_SelectPenBrushStyle(C20PenBrushStyle *style, uintptr_t dc);

/* With `fill`, fills the rectangle from (x, y) to (x + width - 1,
 * y + height - 1) with the style's brush; with `frame`, draws the lines
 * (x, y) - (x + width - 1, y) - (x + width - 1, y + height - 1) -
 * (x, y + height - 1) - (x, y) with its pen. A width or height of 0 or less
 * draws nothing. 1 when a dc and a style were given, else 0. */
TAVRO_API int32_t C20_DrawRectangle(uintptr_t dc, C20PenBrushStyle *style, int32_t x, int32_t y,
                                    int32_t width, int32_t height, TavroBool fill,
                                    TavroBool frame);

/* Sets the pixel x, y to `colour`; returns `colour`, or -1 for a null dc. */
TAVRO_API int32_t C20_SetPixel(uintptr_t dc, int32_t x, int32_t y, int32_t colour);

/* Moves the painter's current position (kept by the library per painter);
 * 1, or 0 for a null dc. */
TAVRO_API int32_t C20_MoveTo(uintptr_t dc, int32_t x, int32_t y);

/* Draws a line with the style's pen from the current position to x, y,
 * which becomes the current position; 1, or 0 without dc or style. */
TAVRO_API int32_t C20_DrawLineTo(uintptr_t dc, C20PenBrushStyle *style, int32_t x, int32_t y);

/* C20_MoveTo(x1, y1), then C20_DrawLineTo(x2, y2). */
TAVRO_API int32_t C20_DrawLine(uintptr_t dc, C20PenBrushStyle *style, int32_t x1, int32_t y1,
                               int32_t x2, int32_t y2);

/* The library's element colour. `mode` -1: it becomes the button colour of
 * the application's palette (a light grey without a Qt application); result
 * 0. `mode` 0: a `colour` of 0 or more is stored; the result is the element
 * colour. Any other mode: 0. The library's start sets it as with mode -1. */
TAVRO_API int32_t C20_ElementColor(int32_t colour, int32_t mode);

#endif
