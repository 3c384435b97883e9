/* A plug-in host's use of the library: dlopen, use, dlclose, and the same
 * again. Each opening starts the library afresh and each closing stops it
 * and frees what it held; a crash, a leak or a sanitizer report fails. */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

/* These signatures must match the library's exports looked up by name below; a mismatch makes each
   call undefined. */
typedef const char *(*IdentityFunction)(int32_t kind, int32_t language);
typedef uint8_t (*CmdLineInitFunction)(const char *line, uint8_t strip);
typedef const char *(*CmdLineParamFunction)(const char *name, int32_t kind);
typedef void (*ErrOpenFunction)(int32_t withList);
typedef void (*ErrWatchFunction)(int32_t number, const char *text, int32_t level, int32_t mode, uint8_t enable,
                                 int32_t reserved);
typedef uint8_t (*TokenFunction)(const char *name, uint8_t release);

/* Returns 1 only if the library loads, all six symbols resolve, the answers match and dlclose
   succeeds. Otherwise it reports the round on stderr. */
static int useOnce(const char *file, int round)
{
    /* RTLD_NOW binds every symbol at load, so a missing one fails here. RTLD_LOCAL keeps the
       symbols out of later lookups. */
    void *library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "round %d: %s\n", round, dlerror());
        return 0;
    }
    IdentityFunction identity = (IdentityFunction)dlsym(library, "I_tavrolib_dll");
    CmdLineInitFunction init = (CmdLineInitFunction)dlsym(library, "C00_CmdLineInit");
    CmdLineParamFunction param = (CmdLineParamFunction)dlsym(library, "C00_GetCmdLineParam");
    ErrOpenFunction errOpen = (ErrOpenFunction)dlsym(library, "C16_ErrOpen");
    ErrWatchFunction errWatch = (ErrWatchFunction)dlsym(library, "C16_ErrWatch");
    TokenFunction token = (TokenFunction)dlsym(library, "C00_ApplicationIsRunning");
    /* If any symbol is missing, nothing is called and the round fails. */
    int ok = identity && init && param && errOpen && errWatch && token;
    if (ok) {
        ok = identity(0, 0) != NULL;
        /* Parses "/round:x", then asks for the value after "/round:", which must be "x". */
        ok = ok && init("/round:x", 0);
        const char *value = param("/round:", 0);
        ok = ok && value && strcmp(value, "x") == 0;
        /* These results are not checked. The calls leave open state, a channel and a held token,
           that the library's stop at dlclose must release. */
        errOpen(0);
        errWatch(1, "plug-in host", 4, 0, 1, 0);
        token("outside-dlopen-token", 0);
    }
    /* A failing dlclose fails the round even when every answer was right. */
    if (dlclose(library) != 0) {
        fprintf(stderr, "round %d: %s\n", round, dlerror());
        ok = 0;
    }
    if (!ok)
        fprintf(stderr, "round %d: the library did not answer as expected\n", round);
    return ok;
}

/* Exits 2 on usage and 1 at the first failed round. A 0 means three rounds passed, each reopening
   the library after a full stop. */
int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: %s LIBRARY\n", argv[0]);
        return 2;
    }
    for (int round = 1; round <= 3; ++round)
        if (!useOnce(argv[1], round))
            return 1;
    return 0;
}
