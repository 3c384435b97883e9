#include "platform/window_messages.h"

#include "platform/file_lock.h"
#include "platform/places.h"
#include "platform/read_file.h"
#include "platform/replacement_file.h"
#include "platform/lasting.h"

#include <mutex>
#include <string>
#include <unistd.h>
#include <unordered_map>

namespace tavro::platform {

namespace {

// The table file holds one name per line; a name's number is 0xC000 plus its
// line index. Lines are only ever appended, so a number once read stays valid.
constexpr uint32_t firstNumber = 0xC000;
constexpr size_t maxNames = 0x4000;
constexpr size_t maxNameLength = 255;

using Numbers = std::unordered_map<std::string, uint32_t>;  // lower-case name -> number

std::string lowerAscii(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Reads the table at `path` into `known` and appends `name` when it is not
// there yet; all under an exclusive lock on the table. 0 when the table is
// full or cannot be used.
uint32_t registerInTable(const std::string &path, std::string_view name, Numbers &known)
{
    UniqueFd fd = lockExclusive(path);
    bool ok = false;
    std::string data = fd.valid() ? readAll(fd.get(), &ok) : std::string();
    if (!ok)
        return 0;
    // A line left unfinished by a writer that died never gave anyone a number.
    size_t end = data.rfind('\n') + 1;  // 0 when there is no complete line
    if (end < data.size() && ::ftruncate(fd.get(), static_cast<off_t>(end)) != 0)
        return 0;

    size_t count = 0;
    for (size_t start = 0; start < end && count < maxNames; ++count) {
        size_t nl = data.find('\n', start);
        known.try_emplace(lowerAscii(std::string_view(data).substr(start, nl - start)), firstNumber + count);
        start = nl + 1;
    }
    std::string key = lowerAscii(name);
    if (auto it = known.find(key); it != known.end())
        return it->second;
    if (count >= maxNames)
        return 0;
    std::string line = std::string(name) + '\n';
    if (!writeAllAt(fd.get(), line.data(), line.size(), static_cast<off_t>(end)))
        return 0;  // the next reader drops what part of the line was written
    return known[key] = firstNumber + static_cast<uint32_t>(count);
}

}  // namespace

uint32_t registerWindowMessage(std::string_view name)
{
    if (name.empty() || name.size() > maxNameLength
        || name.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        return 0;
    std::string folder = runtimeFolder();
    if (folder.empty())
        return 0;

    // Numbers known to this process, per runtime folder (a process may see
    // more than one session root, as tests do).
    static std::mutex mutex;
    static Lasting<std::unordered_map<std::string, Numbers>> cache;
    std::lock_guard lock(mutex);
    Numbers &known = (*cache)[folder];
    if (auto it = known.find(lowerAscii(name)); it != known.end())
        return it->second;
    return registerInTable(folder + "messages.tbl", name, known);
}

}  // namespace tavro::platform
