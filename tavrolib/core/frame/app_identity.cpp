// The application identifier and instance tokens.
#include "tavrolib/c00_frame.h"

#include "core/text/ansi.h"
#include "core/frame/app_identity.h"
#include "core/frame/hooks.h"
#include "core/frame/result_buffer.h"
#include "platform/files.h"
#include "platform/lasting.h"
#include "platform/named_mutex.h"
#include "platform/self.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Caps the length of the source path, of the built identifier and of the identifier's result
// buffer.
constexpr std::size_t kPathCapacity = 260;
constexpr std::string_view kAppIdPrefix = "APPID031207_";

// Filled at start by setMarkerFolder. markerPath joins it to the file name with no separator
// added, so the folder must end in one for markers to land inside it.
tavro::platform::Lasting<std::string> markerFolder;
// Read and set only through C00_ApplicationTerminateFlag.
bool terminateFlag = false;

// Tokens claimed by this process. A claim is held until the process ends,
// so that the instance stays visible to every later start.
tavro::platform::Lasting<std::vector<tavro::platform::NamedMutex>> heldTokens;

struct Token {
    std::string name;
    bool marker = false;
};

// A null name stands for the own executable's application identifier. A leading '@' asks for a
// marker file as well and is stripped: "@FOO" gives name "FOO" with marker set. An empty name
// stays empty.
Token parseToken(const char *name)
{
    Token token;
    token.name = name ? std::string(name) : std::string(C00_GetAppIdStr(nullptr));
    if (!token.name.empty() && token.name.front() == '@') {
        token.marker = true;
        token.name.erase(0, 1);
    }
    return token;
}

// The marker file of a token: a plain file name inside the marker folder.
std::string markerPath(const std::string &tokenName)
{
    std::string file = tokenName;
    // Slashes become underscores so the token names one file: "A/B" gives "A_B".
    std::replace_if(file.begin(), file.end(), [](char c) { return c == '/' || c == '\\'; }, '_');
    return *markerFolder + file;
}

}  // namespace

namespace tavro::identity {

void setMarkerFolder(std::string folder)
{
    *markerFolder = std::move(folder);
}

}  // namespace tavro::identity

TAVRO_API const char *C00_GetAppIdStr(const char *path)
{
    static tavro::ResultBuffer<kPathCapacity> result;
    // A null or empty path falls back to the own executable path, cut to the same capacity.
    std::string source(tavro::text::cut(tavro::text::view(path), kPathCapacity));
    if (source.empty())
        source = tavro::text::cut(tavro::platform::executablePath(), kPathCapacity);

    // Everything after the first ".exe", in any case, is dropped: "C:\App\Tool.EXE -x" keeps
    // "C:\App\Tool.EXE".
    std::size_t exe = tavro::text::findNoCase(source, ".exe");
    if (exe != std::string::npos)
        source.resize(exe + 4);
    std::size_t slash = source.find_last_of("\\/");
    std::string name = slash == std::string::npos ? source : source.substr(slash + 1);
    // A path that ends in a separator leaves no file name; the fault is shown and the empty text
    // returned.
    if (name.empty()) {
        tavro::hooks::showErrorBox("Err: GetAppIdStr\n" + source);
        return result.set("");
    }

    std::string id(tavro::text::cut(std::string(kAppIdPrefix) + name, kPathCapacity));
    std::size_t end = id.find_first_of("\"/");
    if (end != std::string::npos)
        id.resize(end);
    // "APPID031207_Tool.EXE" becomes "APPID031207_TOOL_EXE".
    for (char &c : id) {
        if (c == '\\' || c == '.' || c == ' ')
            c = '_';
        c = tavro::text::upperChar(c);
    }
    return result.set(id);
}

// Claims the token's named mutex. `existed` reports whether the name was there before this call.
// Only bit 0 of `release` counts.
TAVRO_API TavroBool C00_ApplicationIsRunning(const char *name, TavroBool release)
{
    const bool releasing = release & 1;
    Token token = parseToken(name);
    bool existed = false;
    auto mutex = tavro::platform::NamedMutex::create(token.name, &existed);
    // The handle is kept for the rest of the process, except when releasing a token that already
    // existed.
    if (mutex.valid() && !(existed && releasing))
        heldTokens->push_back(std::move(mutex));

    bool running = existed;
    // For an '@' token the marker file decides. A claim on an existing name counts as running only
    // if the marker exists, and a fresh claim first removes a stale marker. Releasing deletes the
    // marker; claiming writes it.
    if (token.marker) {
        std::string marker = markerPath(token.name);
        if (existed)
            running = tavro::platform::fileExists(marker);
        else
            tavro::platform::removeFile(marker);
        if (releasing)
            tavro::platform::removeFile(marker);
        else
            tavro::platform::writeFile(marker, "1");
    }
    return running ? 1 : 0;
}

// Only tests and claims nothing: the mutex name must exist, and for an '@' token its marker file
// too.
TAVRO_API TavroBool C00_TestApplicationRunning(const char *name)
{
    Token token = parseToken(name);
    if (!tavro::platform::NamedMutex::exists(token.name))
        return 0;
    if (token.marker && !tavro::platform::fileExists(markerPath(token.name)))
        return 0;
    return 1;
}

// A negative value only reads the flag, 0 clears it, and 1 or more sets it.
TAVRO_API TavroBool C00_ApplicationTerminateFlag(int32_t value)
{
    if (value >= 0)
        terminateFlag = value >= 1;
    return terminateFlag ? 1 : 0;
}
