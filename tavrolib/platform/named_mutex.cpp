#include "platform/named_mutex.h"

#include "platform/system_text.h"

#include "platform/file_lock.h"
#include "platform/places.h"
#include "platform/safe_name.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <utility>

namespace tavro::platform {

namespace {

// The lock file of a name and its guard. The guard serialises every test of
// the lock, because a flock cannot change from exclusive to shared atomically.
// Encoded names never begin with '.', so a guard never shares a name with a lock.
struct LockPaths {
    std::string lock;
    std::string guard;
};

bool pathsFor(std::string_view name, LockPaths &paths)
{
    std::string runtime = runtimeFolder();
    std::string file = safeFileName(name);
    if (runtime.empty() || file.empty())
        return false;
    std::string folder = runtime + "mutex/";
    ::mkdir(onSystem(folder), 0700);
    paths = {folder + file, folder + '.' + file};
    return true;
}

enum class Probe { Free, Held, Failed };

// Tries to take the lock alone; a shared hold by anyone makes that fail.
Probe probe(int fd)
{
    if (lockFd(fd, LOCK_EX | LOCK_NB))
        return Probe::Free;
    return errno == EWOULDBLOCK ? Probe::Held : Probe::Failed;
}

}  // namespace

NamedMutex NamedMutex::create(std::string_view name, bool *alreadyExisted)
{
    LockPaths paths;
    if (!pathsFor(name, paths))
        return {};
    UniqueFd guard = lockExclusive(paths.guard);
    UniqueFd fd = guard.valid() ? openLockFile(paths.lock) : UniqueFd();
    if (!fd.valid())
        return {};
    Probe state = probe(fd.get());
    // Free: downgrade the exclusive probe to a shared hold. Held: join the holders.
    if (state == Probe::Failed || !lockFd(fd.get(), LOCK_SH))
        return {};
    if (alreadyExisted)
        *alreadyExisted = state == Probe::Held;
    return NamedMutex(std::move(fd));
}

bool NamedMutex::exists(std::string_view name)
{
    LockPaths paths;
    if (!pathsFor(name, paths))
        return false;
    UniqueFd fd(::open(onSystem(paths.lock), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!fd.valid())
        return false;  // never created
    UniqueFd guard = lockExclusive(paths.guard);
    // Closing the descriptor gives a successful probe's lock up at once.
    return guard.valid() && probe(fd.get()) == Probe::Held;
}

}  // namespace tavro::platform
