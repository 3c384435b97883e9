#include "core/files/disk_room.h"

#include "platform/file_status.h"
#include "platform/volumes.h"

#include <algorithm>

namespace tavro::files {

namespace {

// The batch of this thread, null while none lives.
thread_local RoomBatch *activeRoom = nullptr;

// What a file of `size` bytes is taken to use: its blocks rounded up, the
// blocks that map them and its entry in the folder.
uint64_t charge(uint64_t size)
{
    constexpr uint64_t kPerFile = 64 * 1024;
    return size + size / 64 + kPerFile;
}

std::string withoutTrailingSlash(std::string_view folder)
{
    std::string path(folder);
    std::replace(path.begin(), path.end(), '\\', '/');
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

}  // namespace

RoomBatch::RoomBatch(std::string_view folder, RoomReach reach)
    : outer_(activeRoom), reach_(reach), folder_(withoutTrailingSlash(folder))
{
    activeRoom = this;
}

RoomBatch::~RoomBatch()
{
    activeRoom = outer_;
}

bool RoomBatch::counts(const std::string &folder) const
{
    if (folder == folder_)
        return true;
    // A folder below: the batch's folder and a '/' begin its path (the root
    // "/" ends in its '/' already).
    return reach_ == RoomReach::Tree && folder.starts_with(folder_) &&
           (folder_ == "/" || folder.compare(folder_.size(), 1, "/") == 0);
}

bool hasRoomFor(uint64_t size, const std::string &path)
{
    RoomBatch *batch = activeRoom;
    bool counted = batch && batch->counts(platform::folderOf(path));
    if (counted && batch->left_ && charge(size) < *batch->left_) {
        *batch->left_ -= charge(size);
        return true;
    }
    auto space = platform::volumeSpace(path);
    bool room = !space || space->available == 0 || size < space->available;
    if (!counted)
        return room;
    batch->left_.reset();
    if (space && space->available != 0 && room)
        batch->left_ = space->available - std::min(charge(size), space->available);
    return room;
}

}  // namespace tavro::files
