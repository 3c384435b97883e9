// Services that the core uses and higher layers provide.
//
// A module of a lower layer never calls up by name. Where it needs a higher
// one (the path system, the language tables, the library's windows), it
// calls the hook here; the higher module registers its function when the
// library starts (library/start_stop.cpp). Until then, and in a copy of the
// library that lacks the higher module, the default named with each hook
// serves, so a lower layer works, and is tested, on its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavro::hooks {

// One message of the error channel for the suite's message panel.
struct PanelRequest {
    std::string title;  // the application title
    std::string text;
    std::string button;
    int32_t icon = 0;   // C16_ErrGetPanelIcoIndex, 0 without an icon
    int32_t width = 0;
    int32_t height = 0;
};

struct CoreServices {
    // The path system's warning about a write to a place a program should
    // not write (program files, system folders, the machine part of the
    // registry); `tag` names the operation ("C15w", "SetReg", ...), `root`
    // is the registry root of a registry write, 0 for a file.
    // Default: no warning.
    void (*forbiddenWriteWarning)(std::string_view path, std::string_view tag, uintptr_t root) = nullptr;
    // The file that a relative `name` stands for in the program's automatic
    // path. Default: `name` itself.
    std::string (*fileNameInAutoPath)(std::string_view name) = nullptr;
    // A log file's name: path-system folder kind `kind` with `name` (null:
    // the program's name) and `extension`, or without a path system the
    // executable's name + `modifier` + "." + `extension`; empty when neither
    // gives an absolute path. Default: none, so the error channel writes no
    // log file.
    std::string (*logFileName)(int kind, const char *name, const char *extension, const char *modifier) = nullptr;
    // The application title. Default: the empty text.
    std::string (*applicationTitle)() = nullptr;
    // Language text `number` of the current language. Default: the empty text.
    std::string (*languageText)(int32_t number) = nullptr;
    // Called when the program sets its application mode (the record
    // database follows it). Default: nothing.
    void (*applicationModeChanged)(int32_t mode) = nullptr;
    // A fault a program must see: the message panel. Default: a line on the
    // standard error output.
    void (*errorBox)(std::string_view text) = nullptr;
    // A message of the error channel in the message panel. Default: a line
    // on the standard error output.
    void (*messagePanel)(const PanelRequest &request) = nullptr;
};

// The services registered so far; a higher module sets its members at the
// library's start.
CoreServices &coreServices();

// The hooks as the core calls them, each with its default.
void forbiddenWriteWarning(std::string_view path, std::string_view tag, uintptr_t root);
std::string fileNameInAutoPath(std::string_view name);
std::string logFileName(int kind, const char *name, const char *extension, const char *modifier);
std::string applicationTitle();
std::string languageText(int32_t number);
void applicationModeChanged(int32_t mode);
void showErrorBox(std::string_view text);
void showInMessagePanel(const PanelRequest &request);

}  // namespace tavro::hooks
