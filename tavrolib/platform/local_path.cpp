#include "platform/local_path.h"

#include "platform/system_text.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <strings.h>
#include <sys/inotify.h>
#include <sys/stat.h>

namespace tavro::platform {

namespace {

// The batch of this thread, null while none lives.
thread_local CaseLookupBatch *activeLookups = nullptr;

// Watches per batch; a batch that looks into more folders searches the rest
// on disk.
constexpr std::size_t kMaxFolders = 16;
constexpr uint32_t kWatchedChanges =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// Rounds of listing a folder before giving up on its list (changes lost
// again and again while it is listed).
constexpr int kListRounds = 3;

std::string folded(std::string_view name)
{
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

bool isDots(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Calls `each` with every name of `folder` (library text); false when it
// cannot be read.
template <typename Each>
bool eachName(const std::string &folder, Each each)
{
    DIR *dir = ::opendir(onSystem(folder));
    if (!dir)
        return false;
    while (dirent *entry = ::readdir(dir))
        if (!isDots(entry->d_name) && !each(fromSystem(entry->d_name)))
            break;
    ::closedir(dir);
    return true;
}

std::string searchFolder(const std::string &folder, const std::string &name)
{
    std::string found;
    eachName(folder, [&](const std::string &entry) {
        if (::strcasecmp(entry.c_str(), name.c_str()) != 0)
            return true;
        found = entry;
        return false;
    });
    return found;
}

}  // namespace

std::string localFilePath(std::string_view path)
{
    std::string local(path);
    std::replace(local.begin(), local.end(), '\\', '/');
    struct stat st {};
    if (local.empty() || ::stat(onSystem(local), &st) == 0)
        return local;

    std::size_t slash = local.rfind('/');
    std::string folder = slash == std::string::npos ? "." : local.substr(0, slash + 1);
    std::string name = local.substr(slash == std::string::npos ? 0 : slash + 1);
    std::string found = CaseLookupBatch::nameInFolder(folder, name);
    if (found.empty())
        return local;
    return slash == std::string::npos ? found : folder + found;
}

// ---- The batch -------------------------------------------------------------

void CaseLookupBatch::Folder::add(const std::string &name)
{
    std::vector<std::string> &same = names[folded(name)];
    if (std::find(same.begin(), same.end(), name) == same.end())
        same.push_back(name);
}

void CaseLookupBatch::Folder::remove(const std::string &name)
{
    auto at = names.find(folded(name));
    if (at == names.end())
        return;
    std::erase(at->second, name);
    if (at->second.empty())
        names.erase(at);
}

std::string CaseLookupBatch::Folder::find(const std::string &name) const
{
    auto at = names.find(folded(name));
    return at == names.end() ? std::string() : at->second.front();
}

CaseLookupBatch::CaseLookupBatch() : outer_(activeLookups)
{
    if (!outer_)
        activeLookups = this;
}

CaseLookupBatch::~CaseLookupBatch()
{
    if (!outer_)
        activeLookups = nullptr;
}

std::string CaseLookupBatch::nameInFolder(const std::string &folder, const std::string &name)
{
    if (activeLookups)
        if (const Folder *known = activeLookups->watched(folder))
            return known->find(name);
    return searchFolder(folder, name);
}

CaseLookupBatch::Folder *CaseLookupBatch::watched(const std::string &folder)
{
    // The watch is set before the folder is listed, so a change while it is
    // listed is reported too; applying it again changes nothing.
    for (int round = 0; round < kListRounds; ++round) {
        if (!applyChanges())
            for (auto &[watch, known] : folders_)
                known.listed = false;
        int watch = watchFor(folder);
        if (watch < 0)
            return nullptr;
        Folder &known = folders_[watch];
        if (known.listed)
            return &known;
        known.names.clear();
        known.listed = eachName(folder, [&known](const std::string &name) {
            known.add(name);
            return true;
        });
        if (!known.listed)
            return nullptr;
    }
    return nullptr;
}

int CaseLookupBatch::watchFor(const std::string &folder)
{
    auto at = watchOfFolder_.find(folder);
    if (at != watchOfFolder_.end())
        return at->second;
    if (watchOfFolder_.size() >= kMaxFolders)
        return -1;
    if (!watch_.valid())
        watch_.reset(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    int watch = watch_.valid() ? ::inotify_add_watch(watch_.get(), onSystem(folder), kWatchedChanges) : -1;
    if (watch >= 0)
        watchOfFolder_.emplace(folder, watch);
    return watch;
}

bool CaseLookupBatch::applyChanges()
{
    if (!watch_.valid())
        return true;
    alignas(inotify_event) char buffer[16384];
    bool complete = true;
    for (;;) {
        ssize_t n = ::read(watch_.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return complete && (n == 0 || errno == EAGAIN);
        for (ssize_t at = 0; at < n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                complete = false;
                continue;
            }
            // The folder itself removed or moved away: its path may name
            // another folder later, which gets a watch of its own.
            if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
                forget(event->wd);
                continue;
            }
            auto known = folders_.find(event->wd);
            if (known == folders_.end() || event->len == 0)
                continue;
            if (event->mask & (IN_CREATE | IN_MOVED_TO))
                known->second.add(fromSystem(event->name));
            else
                known->second.remove(fromSystem(event->name));
        }
        // The kernel hands out as many whole events as fit: room left for
        // the longest one means none was waiting.
        if (sizeof buffer - static_cast<std::size_t>(n) >= sizeof(inotify_event) + NAME_MAX + 1)
            return complete;
    }
}

void CaseLookupBatch::forget(int watch)
{
    if (folders_.erase(watch) == 0)
        return;
    ::inotify_rm_watch(watch_.get(), watch);
    std::erase_if(watchOfFolder_, [watch](const auto &entry) { return entry.second == watch; });
}

}  // namespace tavro::platform
