/*
 * Gives the installer one process-wide Script, created on first use by TheScript(), and exposes
 * the host's operations as free functions. Each one forwards to that object with the same
 * arguments and result. Because every function reaches the same static object, they all share one
 * reader position, one statement area and one pair of variable tables. So opening, defining,
 * running and reading arguments through these functions and through TheScript() act on the same
 * interpreter.
 */
#include "script_api.h"

namespace tavro::setup {

Script &TheScript()
{
    // A function-local static is constructed on the first call, with initialisation that is
    // thread-safe under C++11, and is destroyed at program exit.
    static Script script;
    return script;
}

bool ScriptOpen(const char *buffer, int64_t length, int32_t intCapacity, int32_t strCapacity)
{
    return TheScript().open(buffer, length, intCapacity, strCapacity);
}
void ScriptClose() { TheScript().close(); }
int32_t ScriptDefineInt(const char *name, int32_t *cell, bool setInitial, int32_t initial)
{
    return TheScript().defineInt(name, cell, setInitial, initial);
}
int32_t ScriptDefineStr(const char *name, char *buffer, int32_t capacity, const char *initial)
{
    return TheScript().defineStr(name, buffer, capacity, initial);
}
bool ScriptHasFunctions() { return TheScript().hasFunctions(); }
bool ScriptFindFunction(const char *name) { return TheScript().findFunction(name); }
const char *ScriptRun() { return TheScript().run(); }
bool ScriptCommandIs(const char *name) { return TheScript().commandIs(name); }
int32_t ScriptArgCount() { return TheScript().argCount(); }
const char *ScriptArgRaw(int32_t n, bool *quoted) { return TheScript().argRaw(n, quoted); }
const char *ScriptArgText(int32_t n) { return TheScript().argText(n); }
int32_t ScriptArgInt(int32_t n) { return TheScript().argInt(n); }
int32_t ScriptGetInt(const char *name) { return TheScript().getInt(name); }
void ScriptSetInt(const char *name, int32_t value) { TheScript().setInt(name, value); }
char *ScriptGetStr(const char *name) { return TheScript().getStr(name); }
void ScriptSetStr(const char *name, const char *text) { TheScript().setStr(name, text); }
int32_t ScriptStrCapacity(const char *name) { return TheScript().strCapacity(name); }

}  // namespace tavro::setup
