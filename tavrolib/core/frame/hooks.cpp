// The core's hooks and their defaults.
#include "core/frame/hooks.h"

#include <cstdio>

namespace tavro::hooks {

namespace {

// Plain function pointers: constant-initialised, nothing to destroy, so the
// hooks stay callable in any order of the library's stop.
CoreServices services;

// The fallback output of the error box and the message panel. The precision form prints the view
// without needing a terminator.
void printLine(std::string_view text)
{
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace

CoreServices &coreServices()
{
    return services;
}

// Each hook below calls the registered pointer when set, else its default.
void forbiddenWriteWarning(std::string_view path, std::string_view tag, uintptr_t root)
{
    if (services.forbiddenWriteWarning)
        services.forbiddenWriteWarning(path, tag, root);
}

// Without a path system the name is returned unchanged.
std::string fileNameInAutoPath(std::string_view name)
{
    return services.fileNameInAutoPath ? services.fileNameInAutoPath(name) : std::string(name);
}

std::string logFileName(int kind, const char *name, const char *extension, const char *modifier)
{
    return services.logFileName ? services.logFileName(kind, name, extension, modifier) : std::string();
}

std::string applicationTitle()
{
    return services.applicationTitle ? services.applicationTitle() : std::string();
}

std::string languageText(int32_t number)
{
    return services.languageText ? services.languageText(number) : std::string();
}

void applicationModeChanged(int32_t mode)
{
    if (services.applicationModeChanged)
        services.applicationModeChanged(mode);
}

void showErrorBox(std::string_view text)
{
    if (services.errorBox)
        services.errorBox(text);
    else
        printLine(text);
}

// The fallback prints only the text; title, button, icon and size are dropped.
void showInMessagePanel(const PanelRequest &request)
{
    if (services.messagePanel)
        services.messagePanel(request);
    else
        printLine(request.text);
}

}  // namespace tavro::hooks
