// Runs a script without a window: a host that writes message boxes and the
// commands it does not know to a stream, a small set of variables, and the
// runner's loop (at most 20,000,000 hand-overs, ended by the library's
// terminate flag). Used by `setup --script` and by the tests; the install
// runner replaces it.
#pragma once

#include "script.h"

#include <cstdio>

namespace tavro::setup {

class ConsoleHost : public ScriptHost {
public:
    explicit ConsoleHost(std::FILE *out) : out_(out) {}
    void messageBox(const char *text) override;
    int32_t buttonPanel(const ButtonPanelRequest &request) override;

private:
    std::FILE *out_;
};

// Defines the runner's variables: Int_RET, Int_00 .. Int_10, Str_RET,
// Str_00 .. Str_10 (capacity 1005), Str_AppCompany, Str_AppShortName,
// Str_AppFullName, Str_Parameters; all owned by the tables.
void DefineConsoleVariables(Script &script);

// Runs the function `name` (null or empty: from the current position) until
// it returns; every command the interpreter hands over is written to `out`
// as "host: NAME(raw arguments)" and otherwise ignored. Returns the number
// of hand-overs, or -1 when the function was not found.
int64_t RunConsole(Script &script, const char *name, std::FILE *out);

// Writes every variable as "name=value" lines.
void DumpVariables(const Script &script, std::FILE *out);

}  // namespace tavro::setup
