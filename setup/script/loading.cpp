/*
 * Finds and opens the install script. LoadInstallScript resolves the file with ScriptFileName and
 * may first rebuild it from a plain development file through ScrambleScriptFile. It then opens the
 * file through the buffer module with ScriptKey.
 */
#include "loading.h"

#include "commands.h"
#include "script_key.h"

#include "tavrolib/c00_files.h"
#include "tavrolib/c00_frame.h"
#include "tavrolib/c18_buffers.h"

#include <cstring>

namespace tavro::setup {

namespace {

// `name` relative to `folder` (a folder with a trailing separator), or as it
// is when absolute.
void resolve(const char *folder, const char *name, char *out)
{
    out[0] = 0;
    // Only a leading '/' or '\' counts as absolute, so "C:\x" is joined to the folder; the result
    // is limited to 260 characters.
    if (name[0] != '/' && name[0] != '\\')
        commands::addString(out, folder, 260, false);
    commands::addString(out, name, 260, false);
}

bool isPlainScript(const char *file)
{
    char head[513];
    int32_t read = C00_LoadFile2(file, head, 512, 0, 0);
    if (read <= 0)
        return false;
    // The read may be shorter than 512 bytes, and the search covers only the bytes read.
    head[read] = 0;
    return memmem(head, static_cast<size_t>(read), "#function(", 10) != nullptr;
}

}  // namespace

bool ScrambleScriptFile(const char *plain, const char *scrambled)
{
    int32_t slot = C18_OpenLoadBuffer(plain, 0, C18_SCRAMBLE_NONE, nullptr);
    if (slot == 0)
        return false;
    bool written = C18_SaveBuffer(slot, scrambled, 0, C18_SCRAMBLE_WIDE, ScriptKey()) != 0;
    // The plain buffer is closed whether or not the save succeeded.
    C18_CloseBuffer(slot);
    return written;
}

const char *ScriptFileName(const char *appFolder, char *out)
{
    const char *given = C00_GetCmdLineParam("/sfile:", 3);
    resolve(appFolder ? appFolder : "", given && *given ? given : "sp.sqs", out);
    return out;
}

int32_t LoadInstallScript(const char *appFolder)
{
    char script[261];
    ScriptFileName(appFolder, script);
    const char *development = C00_GetCmdLineParam("/>", 3);
    if (development && *development) {
        char folder[261];
        C00_ZjistiCestuJmeno(script, 10, folder, 260);
        char plain[261];
        resolve(folder, development, plain);
        if (isPlainScript(plain))
            ScrambleScriptFile(plain, script);
    }
    return C18_OpenLoadBuffer(script, 0, C18_SCRAMBLE_WIDE, ScriptKey());
}

}  // namespace tavro::setup
