/* Module C00, windows: whether a window of the session exists, the screen
 * and its work area, the shape of a window, the bitmap icon store.
 *
 * Device contexts and canvases are QPainter pointers carried pointer-sized;
 * nothing is drawn on a null or inactive painter. The screen functions read
 * the primary screen of the GUI application object and need to be called on
 * its thread; without one they give 0. */
#ifndef TAVROLIB_C00_WINDOWS_H
#define TAVROLIB_C00_WINDOWS_H

#include "tavrolib/export.h"

/* 1 when a window with the class name `className` (and the title `title`,
 * when it is given and not empty) exists, letter case ignored; 0 when none
 * does; -1 for a null or empty class name. */
TAVRO_API int32_t C00_ExistujeOkno(const char *className, const char *title);

/* ---- Screen ------------------------------------------------------------ */

/* Colour depth in bits per pixel of the painter `dc`'s device; null `dc`:
 * the primary screen's. 0 for an inactive painter or without a screen. */
TAVRO_API int32_t C00_GetBitsPerPixel(uintptr_t dc);

/* The work area of the primary screen (the screen without the desktop's
 * panels): `kind` 1 left, 2 top, 3 width, 4 height; other kinds 0. */
TAVRO_API int32_t C00_GetScreenMetrics(int32_t kind);

/* Centres a `width` x `height` rectangle in the area `left`, `top`,
 * `areaWidth`, `areaHeight` (`areaWidth` 0: the work area; negative: the
 * whole screen) and writes its top-left corner to outXY[0] and outXY[1].
 * Negative positions become 0; with `keepInside` the rectangle is then moved
 * back into the work area (its top-left corner stays inside when it is
 * larger). Nothing is written for a null `outXY`. */
TAVRO_API void C00_AreaCentering(int32_t *outXY, int32_t width, int32_t height, int32_t left,
                                 int32_t top, int32_t areaWidth, int32_t areaHeight,
                                 TavroBool keepInside);

/* The desktop's task bar: the widest strip between an edge of the primary
 * screen and its work area. Returns its edge, 1 top, 2 right, 3 bottom,
 * 4 left, or 0 when the work area is the whole screen (its rectangle then
 * is all 0). Each output is optional; *autoHide is always 0. */
TAVRO_API int32_t C00_GetTaskBarInfo(int32_t *left, int32_t *top, int32_t *width, int32_t *height,
                                     TavroBool *autoHide, int32_t reserved);

/* ---- Window shape ------------------------------------------------------ */

/* Gives `window`, a window of this process registered through the Qt
 * adapter, an elliptic region, its rectangle, or its rectangle with corners
 * rounded with a radius of 12 pixels (at most half the shorter side), for
 * the window's current size. 1 when done; 0 for any other handle or when
 * called off the GUI thread. */
TAVRO_API TavroBool C00_SetWindowEliptic(TavroWindow window);
TAVRO_API TavroBool C00_SetWindowRectangular(TavroWindow window);
TAVRO_API TavroBool C00_SetWindowRoundCornered(TavroWindow window);

/* ---- Bitmap icons ------------------------------------------------------ */

/* Loads the bitmaps "%04d.bmp" numbered 0 to `count` - 1 (`count` at most
 * 80) from `folder` + `subfolder` (null or empty `folder`: the application
 * folder). The colour of a bitmap's bottom-left pixel is transparent. The
 * store is loaded once: later calls do nothing until it is freed. Numbers
 * from `count` up are loaded when first drawn, from the same folder, or for
 * numbers above 499 from `folder2` + `subfolder` when `folder2` is given.
 * Separators may be '/' or '\'. Returns the number of bitmaps of the store
 * that loaded; `freeAll` frees every bitmap instead and returns 0. */
TAVRO_API int32_t C00_BmpIconInit(int32_t count, const char *folder, const char *folder2,
                                  const char *subfolder, TavroBool freeAll);

/* Draws bitmap `number` with its top-left corner at x, y on the painter
 * `canvas`. 1 when drawn; 0 when the store is not loaded, for a negative
 * number or a bitmap that is missing or unreadable. */
TAVRO_API TavroBool C00_BmpIcon(uintptr_t canvas, int32_t x, int32_t y, int32_t number);

#endif
