// Module C14: lists of the driver libraries in a folder.
#include "tavrolib/c14_drivers.h"

#include "core/files/mask.h"
#include "core/files/path_text.h"
#include "core/frame/result_buffer.h"
#include "core/lists/seznam.h"
#include "core/text/ansi.h"
#include "platform/folder_entries.h"
#include "platform/local_path.h"
#include "tavrolib/c12_libraries.h"

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace tavro;

namespace {

// These are the kinds asked of each library's information function. Kind 10 gives the text of a
// list row; with kind 20, any nonempty answer picks the library in C14_FindCmdLineDrv.
constexpr int32_t kListKind = 10;
constexpr int32_t kCommandLineKind = 20;
// A folder longer than this gives no list. The buffer of C14_GetDrvTextFrom holds this folder plus
// 300 characters of name.
constexpr std::size_t kMaxFolder = 270;
constexpr std::size_t kMaxDriverName = 100;

// The folder part of `path`, up to and with its last separator.
std::string folderOf(std::string_view path)
{
    // For example, "C:\drv\a.dll" gives "C:\drv\". A bare name gives an empty folder:
    // matchingFiles then reads "./", but names are still joined to the empty folder.
    std::size_t separator = path.find_last_of("\\/");
    return separator == std::string_view::npos ? std::string() : std::string(path.substr(0, separator + 1));
}

// The files of `folder` that match `mask`, by name; nothing when the folder does not exist.
std::optional<std::vector<std::string>> matchingFiles(const std::string &folder, std::string_view mask)
{
    std::string local = platform::localFilePath(folder.empty() ? std::string("./") : folder);
    auto entries = platform::folderEntries(local);
    if (!entries)
        return std::nullopt;
    std::vector<std::string> names;
    for (const platform::FolderEntry &entry : *entries)
        if (!entry.folder && files::maskMatches(mask.empty() ? std::string_view("*") : mask, entry.name))
            names.push_back(entry.name);
    return names;
}

}  // namespace

int32_t C14_DrvListCreate(TavroSeznam *list, const char *path, const char *mask, const char *noneText)
{
    if (!list)
        return 0;
    // The old contents go before any check, so each early return below leaves them removed.
    C13_SeznamDelete(list);
    std::string folder = folderOf(text::view(path));
    if (folder.size() > kMaxFolder)
        return 0;
    auto names = matchingFiles(folder, text::view(mask));
    if (!names)
        return 0;
    std::vector<std::pair<std::string, std::string>> drivers;
    std::size_t total = 0;
    // A file whose information function gives no kind-10 text, or that does not load as a library,
    // is left out. Each kept row adds both texts plus 2: "a.dll" with "Alpha" adds 12.
    for (const std::string &name : *names) {
        std::string info = C12_GetDllInfoStr((folder + name).c_str(), kListKind, 0, nullptr);
        if (info.empty())
            continue;
        total += name.size() + info.size() + 2;
        drivers.emplace_back(name, std::move(info));
    }
    if (drivers.empty())
        return 0;
    std::string_view none = text::view(noneText);
    // The none row is counted too. The store gets the total plus a fifth plus one, so a total of
    // 100 gives 121. One extra row is reserved even when noneText is empty.
    total += none.size() + 2;
    auto rows = static_cast<int32_t>(drivers.size() + 1);
    C13_SeznamCreate(list, rows, 2, static_cast<int32_t>(total + total / 5 + 1));
    if (!*list)
        return 0;
    TavroSeznamTable &table = **list;
    // The folder and its length are kept in the table so that C14_GetDrvTextFrom can rebuild full
    // paths later.
    std::memcpy(table.extraText, folder.data(), folder.size());
    table.extraText[folder.size()] = '\0';
    table.extraInt = static_cast<int32_t>(folder.size());
    for (const auto &[name, info] : drivers)
        C13_AddRowTexts(list, name.c_str(), info.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr);
    // The none row goes first, with an empty name. extraFlag records whether it was inserted, and
    // C14_GetDrvIndex reads that flag for unknown paths.
    if (!none.empty()) {
        std::string text(none);
        table.extraFlag = C13_InsertFirstRowTexts(list, "", text.c_str(), nullptr, nullptr, nullptr, nullptr,
                                                  nullptr, nullptr, nullptr, nullptr) != 0;
    }
    // The count includes the none row when it was inserted.
    return table.rows;
}

void C14_DrvListDelete(TavroSeznam *list)
{
    C13_SeznamDelete(list);
}

const char *C14_GetDrvTextFrom(TavroSeznam *list, int32_t position, TavroBool withPath)
{
    // Every call that joins a path reuses this one static buffer, so the text returned changes on
    // the next such call.
    static ResultBuffer<kMaxFolder + 300> result;
    if (!list || !*list)
        return "";
    const TavroSeznamTable &table = **list;
    int32_t row = lists::rowAt(table, position, 1);
    // Only bit 0 of withPath counts. When it is clear, the answer comes straight from
    // C13_GetTextFrom.
    if (!(withPath & 1))
        return C13_GetTextFrom(list, position, 1, 1);
    std::string_view name = lists::rowText(table, row, 0);
    // The none row has an empty name, so it gives "" rather than a bare folder.
    if (name.empty())
        return "";
    return result.set(std::string(table.extraText) + std::string(name));
}

int32_t C14_GetDrvIndex(TavroSeznam *list, const char *path)
{
    if (!list || !*list)
        return -1;
    const TavroSeznamTable &table = **list;
    // Only the last component of `path` is compared with the name column. The first equal row
    // gives its position.
    std::string_view name = paths::lastComponent(text::view(path));
    if (!name.empty())
        for (int32_t position = 0; position < table.rows; ++position)
            if (lists::rowText(table, lists::rowAt(table, position, 1), 0) == name)
                return position;
    // With no match, or an empty name, the none row is the answer when it exists.
    return table.extraFlag ? 0 : -1;
}

const char *C14_FindCmdLineDrv(const char *path, const char *mask)
{
    // The answer is the name alone, without its folder, of the first matching file with a nonempty
    // kind-20 text.
    static ResultBuffer<kMaxDriverName> result;
    std::string folder = folderOf(text::view(path));
    auto names = matchingFiles(folder, text::view(mask));
    if (!names)
        return nullptr;
    for (const std::string &name : *names)
        if (*C12_GetDllInfoStr((folder + name).c_str(), kCommandLineKind, 0, nullptr) != '\0')
            return result.set(name);
    return nullptr;
}
