// The command-line store and the parameter lookup.
#include "tavrolib/c00_frame.h"

#include "core/text/ansi.h"
#include "core/text/switches.h"
#include "core/frame/result_buffer.h"
#include "platform/self.h"
#include "platform/lasting.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::size_t kStoreCapacity = 520;
constexpr std::size_t kValueCapacity = 260;

tavro::platform::Lasting<std::string> store;

bool isBlank(char c) { return c == ' '; }
bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20; }

// Length of the program part of a full command line: up to the first blank,
// or, when the line begins with a double quote, up to and including the
// second one. npos when no such separator exists.
std::size_t programPartLength(std::string_view line)
{
    if (line.empty())
        return std::string_view::npos;
    if (line.front() == '"') {
        std::size_t close = line.find('"', 1);
        return close == std::string_view::npos ? close : close + 1;
    }
    return line.find(' ');
}

// Where the parameters of `line` begin when its program name is skipped the
// way a raw command line is read: a quoted name up to its closing quote,
// else the own executable's file name and one more character, else as many
// characters as the executable path has.
std::size_t skipProgramName(std::string_view line)
{
    if (!line.empty() && line.front() == '"') {
        std::size_t close = line.find('"', 1);
        return close == std::string_view::npos ? line.size() : close + 1;
    }
    std::string exe = tavro::platform::executablePath();
    std::string_view exeName = std::string_view(exe).substr(exe.find_last_of('/') + 1);
    std::size_t at = tavro::text::findNoCase(line, exeName);
    if (at != std::string_view::npos)
        return std::min(line.size(), at + exeName.size() + 1);
    return std::min(line.size(), exe.size());
}

const std::string &filledStore()
{
    if (store->empty())
        C00_CmdLineInit(nullptr, 0);
    return *store;
}

// The value of the switch `name` (kinds 0 and 3), or null when no parameter
// of the store begins with the name.
const char *switchValue(std::string_view name, bool unquote)
{
    static tavro::ResultBuffer<kValueCapacity> result;
    std::string_view line = filledStore();
    std::size_t at = tavro::text::findSwitch(line, name);
    if (at == std::string_view::npos)
        return nullptr;
    std::string_view rest = line.substr(at + name.size());
    std::size_t room = name.size() < kValueCapacity ? kValueCapacity - name.size() : 0;
    std::size_t end = 0;
    bool quoted = false;
    while (end < rest.size() && end < room) {
        char c = rest[end];
        if (isControl(c) || (isBlank(c) && !quoted))
            break;
        if (c == '"')
            quoted = !quoted;
        ++end;
    }
    std::string_view value = rest.substr(0, end);
    if (unquote && value.size() >= 2 && value.front() == '"' && value.back() == '"' &&
        std::count(value.begin(), value.end(), '"') == 2)
        value = value.substr(1, value.size() - 2);
    return result.set(value);
}

// Whether `token` reads as a file name: no wildcard, a colon only as its
// second character, a leading separator only when doubled, shorter than 260
// characters and with a point after its first character.
bool looksLikeFileName(std::string_view token)
{
    if (token.size() >= 260 || token.find_first_of("*?") != std::string_view::npos)
        return false;
    for (std::size_t i = 0; i < token.size(); ++i)
        if (token[i] == ':' && i != 1)
            return false;
    if (!token.empty() && (token[0] == '/' || token[0] == '\\') &&
        (token.size() < 2 || token[1] != token[0]))
        return false;
    return token.size() > 1 && token.find('.', 1) != std::string_view::npos;
}

// Kind 1: the first token that follows a blank or stands in double quotes.
const char *fileNameParameter()
{
    static tavro::ResultBuffer<kValueCapacity> result;
    std::string_view line = filledStore();
    for (std::size_t i = 0; i < line.size(); ++i) {
        std::string_view token;
        if (line[i] == '"') {
            std::size_t close = line.find('"', i + 1);
            token = line.substr(i + 1, close == std::string_view::npos ? close : close - i - 1);
        } else if (isBlank(line[i])) {
            std::size_t start = line.find_first_not_of(' ', i);
            if (start == std::string_view::npos)
                return nullptr;
            if (line[start] == '"') {
                i = start - 1;
                continue;
            }
            std::size_t end = start;
            while (end < line.size() && !isBlank(line[end]) && !isControl(line[end]))
                ++end;
            token = line.substr(start, end - start);
        } else {
            continue;
        }
        return looksLikeFileName(token) ? result.set(token) : nullptr;
    }
    return nullptr;
}

}  // namespace

TAVRO_API TavroBool C00_CmdLineInit(const char *line, TavroBool strip)
{
    std::string processLine;
    std::string_view text = tavro::text::view(line);
    std::size_t start = 0;
    if (!line) {
        // Our own process command line: its program part is known exactly.
        processLine = tavro::platform::processCommandLine();
        text = processLine;
        std::size_t program = programPartLength(text);
        start = program == std::string_view::npos ? text.size() : program;
    } else if (strip & 1) {
        start = skipProgramName(text);
    }
    if (start < text.size() && isBlank(text[start]))
        ++start;
    std::string_view params = text.substr(start);
    store->assign(tavro::text::cut(params, kStoreCapacity));
    return params.size() < kStoreCapacity ? 1 : 0;
}

TAVRO_API const char *C00_GetCommandLine(void)
{
    return store->c_str();
}

TAVRO_API const char *C00_GetCmdLineParam(const char *name, int32_t kind)
{
    static tavro::ResultBuffer<kStoreCapacity> whole;
    if (kind == 2) {
        std::string_view line = filledStore();
        if (!line.empty() && isBlank(line.front()))
            line.remove_prefix(1);
        return line.empty() ? nullptr : whole.set(line);
    }
    if (!name || kind == 1)
        return fileNameParameter();
    if (kind == 0 || kind == 3)
        return switchValue(name, kind == 3);
    return nullptr;
}

TAVRO_API const char *C00_SeparateExeParams(const char *line, int32_t part)
{
    static tavro::ResultBuffer<kValueCapacity> program;
    std::string_view text = tavro::text::view(line);
    std::size_t length = programPartLength(text);
    if (length == std::string_view::npos)
        return nullptr;
    if (part == 0)
        return program.set(text.substr(0, length));
    // The separator is the blank, or the closing quote of a quoted program.
    std::size_t after = text.front() == '"' ? length : length + 1;
    return line + after;
}
