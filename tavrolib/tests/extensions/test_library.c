/* A loadable library for the tests of optional libraries, driver lists and
 * plug-ins. Compile definitions choose what it exports:
 *   INFO_NAME   the name of its information function
 *   INFO_TEXT   its text for kind 10 (absent: the function returns null)
 *   CMDLINE     defined: a text for kind 20 (a command-line driver)
 *   PLUGIN_INT, PLUGIN_STR   the plug-in entry points
 *   FACTORIES   XCreateThing / XDeleteThing and MakeThing / DropThing */
#include <stdint.h>
#include <stdio.h>

#define EXPORT __attribute__((visibility("default")))

EXPORT int32_t Foo(void) { return 7; }
EXPORT int32_t _42(void) { return 42; }
/* Two spellings of "bar": the search for "bar" flips letters 0 and 1 for
 * the first (3) and letter 2 for the second (4); the smaller number wins. */
EXPORT int32_t BAr(void) { return 3; }
EXPORT int32_t baR(void) { return 4; }
/* 31 and 32 letters. */
EXPORT int32_t abcdefghijklmnopqrstuvwxyzabcde(void) { return 31; }
EXPORT int32_t abcdefghijklmnopqrstuvwxyzabcdef(void) { return 32; }

#ifdef INFO_NAME
EXPORT const char *INFO_NAME(int32_t kind, int32_t language)
{
    static char text[64];
#ifdef INFO_TEXT
    if (kind == 10)
        return INFO_TEXT;
#else
    (void)kind;
    (void)language;
    return NULL;
#endif
#ifdef CMDLINE
    if (kind == 20)
        return "command line";
#endif
    if (kind == 99) {
        snprintf(text, sizeof text, "%c", (char)language);
        return text;
    }
    return "";
}
#endif

#ifdef PLUGIN_INT
EXPORT int32_t PIint(int32_t function, uint8_t flag, const char *text, int32_t a, int32_t b, int32_t c, int32_t d)
{
    return function * 1000 + flag * 100 + a + b + c + d + (text ? (int32_t)text[0] : 0);
}
#endif

#ifdef PLUGIN_STR
EXPORT const char *PIstr(int32_t function, uint8_t flag, const char *text, int32_t a, int32_t b, int32_t c, int32_t d)
{
    static char out[128];
    snprintf(out, sizeof out, "%d/%d/%s/%d,%d,%d,%d", function, flag, text ? text : "(null)", a, b, c, d);
    return out;
}
#endif

#ifdef FACTORIES
/* The parameter is the address of an int of the host: create sets it to 1,
 * delete to -1. */
EXPORT int32_t XCreateThing(intptr_t *param)
{
    *(int *)*param = 1;
    return 11;
}
EXPORT void XDeleteThing(intptr_t *param) { *(int *)*param = -1; }
EXPORT int32_t MakeThing(intptr_t *param)
{
    *(int *)*param = 2;
    return 22;
}
EXPORT void DropThing(intptr_t *param) { *(int *)*param = -2; }
#endif
