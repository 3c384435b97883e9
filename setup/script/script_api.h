// The interpreter's operations as plain functions, on the installer's one
// interpreter (the window thread's). The install runner may use these or the
// Script object itself (TheScript()).
#pragma once

#include "script.h"

namespace tavro::setup {

Script &TheScript();

bool ScriptOpen(const char *buffer, int64_t length, int32_t intCapacity, int32_t strCapacity);
void ScriptClose();
int32_t ScriptDefineInt(const char *name, int32_t *cell, bool setInitial, int32_t initial);
int32_t ScriptDefineStr(const char *name, char *buffer, int32_t capacity, const char *initial);
bool ScriptHasFunctions();
bool ScriptFindFunction(const char *name);
const char *ScriptRun();
bool ScriptCommandIs(const char *name);
int32_t ScriptArgCount();
const char *ScriptArgRaw(int32_t n, bool *quoted);
const char *ScriptArgText(int32_t n);
int32_t ScriptArgInt(int32_t n);
int32_t ScriptGetInt(const char *name);
void ScriptSetInt(const char *name, int32_t value);
char *ScriptGetStr(const char *name);
void ScriptSetStr(const char *name, const char *text);
int32_t ScriptStrCapacity(const char *name);

}  // namespace tavro::setup
